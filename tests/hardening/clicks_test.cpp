// Corvane's twelve click areas hammered: tens of thousands of clicks in runs
// on every area, at every point of it, and anywhere else on the gauge. After
// each click the bugs must be where a model of the click rules puts them,
// and never leave the ranges those rules allow.
#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <cmath>
#include <random>
#include <sstream>
#include <string>

#include "gauge_test_support.h"

namespace {

using gauge::kCommandSpeedKeyEvent;

struct Area {
    int x, y;
    int bug;     // 1 to 5 a reference bug, 6 the command bug
    bool raise;
};

// Every area is 15 x 20 pixels; lower on the left of each pair, raise on the right.
const Area kAreas[] = {
    {160, 0, 1, false},   {175, 0, 1, true},   {160, 35, 2, false},  {175, 35, 2, true},
    {160, 80, 3, false},  {175, 80, 3, true},  {160, 125, 4, false}, {175, 125, 4, true},
    {160, 160, 5, false}, {175, 160, 5, true}, {0, 145, 6, false},   {15, 145, 6, true},
};
constexpr int kGaugeSize = 181;

const Area* area_at(int x, int y) {
    for (const Area& area : kAreas)
        if (x >= area.x && x < area.x + 15 && y >= area.y && y < area.y + 20) return &area;
    return nullptr;
}

// The click rules on slots 1 to 6 (index 0 unused).
struct BugModel {
    std::array<double, 7> slot = {0, 153, 158, 164, 200, 240, 250};

    void click(const Area& area) {
        double* s = slot.data();
        const int n = area.bug;
        if (n == 6) {
            if (area.raise && s[6] < 450) s[6] += 1;
            if (!area.raise && s[6] > 100) s[6] -= 1;
        } else if (area.raise) {
            if (!(s[n] < 440 + 2 * n)) return;
            s[n] += 1;
            for (int i = n; i <= 4; ++i)
                if (s[i + 1] - s[i] < 2) s[i + 1] += 1;
        } else {
            if (!(s[n] > 58 + 2 * n)) return;
            s[n] -= 1;
            for (int i = n; i >= 2; --i)
                if (s[i] - s[i - 1] < 2) s[i - 1] -= 1;
        }
    }
};

std::array<double, 5> reference_bugs(host::Gauge& gauge) {
    std::array<double, 5> bugs{};
    int found = 0;
    for (auto& state : gauge.tree().elements())
        if (state.element->kind == gauge::kNeedle && state.needle().source.token == gauge::kNoToken && found < 5)
            bugs[found++] = state.needle().value_callback(&state.needle().source);
    return bugs;
}

TEST(Clicks, TensOfThousandsOnEveryAreaKeepTheBugsWithinTheirRules) {
    DeleteFileA(gauge::kBugSettingsFile);  // start from the default bugs
    test_support::FreshGauge fresh(test_support::kCorvane);
    host::Gauge& gauge = fresh.gauge();
    auto& simulation = fresh.simulation();
    simulation.set(gauge::kCommandSpeedToken, 250.0);
    gauge.start();
    BugModel model;
    std::mt19937 random(737);
    int failures = 0;
    int clicks = 0;
    int clicks_outside = 0;
    int clicks_at_a_limit = 0;

    while (clicks < 60000 && failures < 5) {
        // A run of clicks on one area (long enough to drive a bug to its
        // limit and past it), or one click anywhere on the gauge.
        const bool anywhere = random() % 8 == 0;
        const Area& chosen = kAreas[random() % std::size(kAreas)];
        const int run = anywhere ? 1 : 1 + static_cast<int>(random() % 400);
        for (int i = 0; i < run && failures < 5; ++i, ++clicks) {
            int x, y;
            if (anywhere) {
                x = static_cast<int>(random() % kGaugeSize);
                y = static_cast<int>(random() % kGaugeSize);
            } else {
                // Anywhere in the area's box that lies on the gauge (the raise
                // boxes reach 9 pixels past its right edge).
                x = chosen.x + static_cast<int>(random() % 15);
                y = chosen.y + static_cast<int>(random() % 20);
                if (x >= kGaugeSize) x = kGaugeSize - 1 - static_cast<int>(random() % 6);
            }
            const Area* area = area_at(x, y);
            const std::size_t events_before = simulation.key_events().size();
            const bool handled = gauge.click(x, y);
            const auto slots_before = model.slot;
            if (area) model.click(*area);
            clicks_at_a_limit += area && model.slot == slots_before;
            clicks_outside += area == nullptr;

            std::ostringstream where;
            where << "click " << clicks << " at (" << x << ", " << y << ")";
            const auto bugs = reference_bugs(gauge);
            bool right = handled == (area != nullptr);
            for (int n = 1; n <= 5; ++n) {
                right = right && bugs[n - 1] == model.slot[n];
                // The ranges the rules keep the bugs in, from the defaults on.
                right = right && bugs[n - 1] >= 58 + 2 * n && bugs[n - 1] <= 440 + 2 * n;
                if (n < 5) right = right && model.slot[n + 1] - model.slot[n] >= 2;
            }
            const auto& events = simulation.key_events();
            if (area && area->bug == 6) {
                right = right && events.size() == events_before + 1 && events.back().event_id == kCommandSpeedKeyEvent &&
                        events.back().value == static_cast<std::int32_t>(std::trunc(model.slot[6])) &&
                        events.back().value >= 100 && events.back().value <= 450;
            } else {
                right = right && events.size() == events_before;
            }
            if (!right) {
                ++failures;
                ADD_FAILURE() << where.str() << ": handled " << handled << ", bugs " << bugs[0] << " " << bugs[1]
                              << " " << bugs[2] << " " << bugs[3] << " " << bugs[4] << ", expected "
                              << model.slot[1] << " " << model.slot[2] << " " << model.slot[3] << " "
                              << model.slot[4] << " " << model.slot[5] << "; command speed " << model.slot[6]
                              << ", " << events.size() - events_before << " key events";
            }
        }
        // Now and then the host evaluates the needles: the command bug takes
        // up the speed the host adopted from the key event.
        if (random() % 4 == 0) {
            gauge.update();
            model.slot[6] = simulation.value(gauge::kCommandSpeedToken);
            simulation.clear_key_events();
        }
    }
    // The runs must have reached the ends of the ranges, and missed the areas.
    EXPECT_GT(clicks_at_a_limit, 1000);
    EXPECT_GT(clicks_outside, 0);
    gauge.kill();
}

}  // namespace
