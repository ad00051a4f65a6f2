// The panel's fast renderer against the plain one: the real gauges and the
// fixtures driven through sequences of frames at zooms 1 to 4, every frame
// compared pixel for pixel. The sequences move each kind of element in
// small steps and in jumps, leave it still, hide and show it, freeze it in
// the middle of a turn, so both the drawing and the tracking of what
// changed from frame to frame are put to the test.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "swept_gauge.h"

namespace renderer_test {
namespace {

// Tokens.
constexpr std::uint32_t kAirspeed = 61, kMaxSpeed = 63, kMach = 64, kCommandSpeed = 116;
constexpr std::uint32_t kN1[] = {136, 171, 206, 241}, kN2[] = {135, 170, 205, 240}, kFuelFlow[] = {628, 647, 666, 685};
constexpr std::uint32_t kFuel = 791;
constexpr std::uint32_t kPercent = 16384;  // N1 and N2 at 100 %

// 0 at the start, 1 half way, 0 again at the end.
double there_and_back(double t) { return t < 0.5 ? 2 * t : 2 - 2 * t; }

struct Sweep {
    const char* name;
    const char* gauge;
    int frames[4];  // at zooms 1, 2, 3 and 4
    // Sets what frame `frame` of `frames` shows.
    std::function<void(SweptGauge&, int frame, int frames)> step;
};

const std::vector<Sweep>& sweeps() {
    static const std::vector<Sweep> all = {
        {"airspeed pointer over its whole scale, up in fine steps and back", "Corvane", {1800, 700, 300, 220},
         [](SweptGauge& g, int i, int n) {
             g.set(kMaxSpeed, 340 * 128.0);
             g.set(kMach, 0.3 * 20480);
             g.set(kCommandSpeed, 250);
             g.set(kAirspeed, -10 + 470 * there_and_back(double(i) / n));
         }},
        {"maximum-speed pointer, Mach window opening and closing, command bug", "Corvane", {500, 240, 120, 90},
         [](SweptGauge& g, int i, int n) {
             g.set(kAirspeed, 250 + 0.1 * i);
             g.set(kMaxSpeed, (150 + 300 * there_and_back(double(i) / n)) * 128.0);
             g.set(kMach, (0.39 + 0.02 * std::sin(i * 0.3) + (i % 50 < 25 ? 0.0 : 0.3)) * 20480);
             g.set(kCommandSpeed, 100 + 0.7 * i);
         }},
        {"pointers frozen mid-turn by failures, then let go", "Corvane", {240, 160, 100, 80},
         [](SweptGauge& g, int i, int) {
             auto& failures = g.simulation().failures();
             g.set(kMaxSpeed, 340 * 128.0);
             g.set(kAirspeed, (i / 40) % 2 ? 60 : 400);   // far jumps: the pointers turn for many frames
             if (i % 40 == 5) failures.fail(i % 80 < 40 ? 6 : 3);
             if (i % 40 == 25) failures.clear_all();
         }},
        {"reference bugs moved by clicks", "Corvane", {200, 120, 60, 40},
         [](SweptGauge& g, int i, int) {
             static const int kTops[5] = {0, 35, 80, 125, 160};
             const int bug = i % 5;
             if (i > 0) g.gauge().click(i % 20 < 10 ? 178 : 167, kTops[bug] + 10);
             if (i % 7 == 0) g.gauge().click(i % 14 ? 22 : 7, 155);  // the command bug
         }},
        {"bars and readouts of four engines, in range and beyond", "Brisolt", {500, 200, 100, 70},
         [](SweptGauge& g, int i, int n) {
             const double t = there_and_back(double(i) / n);
             for (int e = 0; e < 4; ++e) {
                 g.set(kN1[e], kPercent * (-0.1 + 1.3 * t + 0.02 * e));
                 g.set(kN2[e], kPercent * (i % 9 == e ? 0.9 : 0.2 + 0.9 * t));
                 g.set(kFuelFlow[e], i % 13 == 0 ? 0 : 9000 * t + 37 * e);
             }
             g.set(kFuel, 60000 - 120 * i);
         }},
        {"fuel and endurance texts growing and shrinking", "Brisolt", {300, 150, 80, 60},
         [](SweptGauge& g, int i, int) {
             static const double kFuels[] = {0, 1, 9, 99, 999, 9999.5, 99999, 250000, 12345.678, 5};
             g.set(kFuel, kFuels[i % 10] + (i / 10));
             for (int e = 0; e < 4; ++e) g.set(kFuelFlow[e], i % 3 ? 1000 + 10 * i : 0);
         }},
        {"needles over the whole scale and across its gap, a strip, a hidden panel, a label", "Testbed",
         {1200, 500, 250, 160},
         [](SweptGauge& g, int i, int n) {
             g.set(501, -5 + 60 * there_and_back(double(i) / n));  // free needle, no turn limit
             g.set(502, (i / 30) % 2 ? 0 : 50);                      // limited needle, far jumps
             g.set(503, (i / 7) % 2);                                 // panel hidden and shown
             g.set(504, -4 + 0.13 * (i % 300));                       // strip, beyond both ends too
             static const int kLabels[] = {0, 7, 42, 1234, 12345, -1, 99999999, 5};
             g.set(505, kLabels[(i / 3) % 8]);
         }},
        {"elements over the canvas edges, moved, turned, hidden and frozen", "Edges", {1200, 600, 300, 200},
         [](SweptGauge& g, int i, int n) {
             const double t = double(i) / n;
             g.set(601, 360 * there_and_back(t));          // corner needle, 7 degrees per update
             g.set(602, -3 + 0.37 * i);                    // opaque needle, no limit
             g.set(603, -8 + (i / 4) % 80);                // tile, off the left to off the right
             g.set(604, -2 + 0.061 * (i % 400));           // strip across
             g.set(605, 12 - 0.047 * (i % 500));           // strip along its backward range
             g.set(606, (i / 11) % 2);                     // opaque needle's black transparent or drawn
             static const int kReadouts[] = {0, 12, 345, 6789, 10000, 9, -77777};
             g.set(607, kReadouts[(i / 5) % 7]);
             g.set(608, i % 97 < 10);                       // corner needle hidden
             auto& failures = g.simulation().failures();
             if (i % 60 == 20) failures.fail(40);          // corner needle held mid-turn
             if (i % 60 == 45) failures.clear(40);
         }},
    };
    return all;
}

class FastDrawing : public ::testing::TestWithParam<int> {};

TEST_P(FastDrawing, EveryFrameOfEverySweepIsThePlainRenderersPicture) {
    const int zoom = GetParam();
    for (const Sweep& sweep : sweeps()) {
        SCOPED_TRACE(std::string(sweep.gauge) + ": " + sweep.name + ", zoom " + std::to_string(zoom));
        SweptGauge gauge(sweep.gauge, zoom);
        const int frames = sweep.frames[zoom - 1];
        for (int i = 0; i < frames; ++i) {
            sweep.step(gauge, i, frames);
            ASSERT_TRUE(gauge.cycle_and_compare()) << "frame " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Zooms, FastDrawing, ::testing::Values(1, 2, 3, 4),
                         [](const auto& info) { return "Zoom" + std::to_string(info.param); });

}  // namespace
}  // namespace renderer_test
