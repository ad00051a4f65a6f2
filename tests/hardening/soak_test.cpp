// Both gauges on one panel through a million update cycles with readings
// that wander, jump and leave the scales: every cycle the drums, the Mach
// cover, the pointers and the fourteen texts must be what the rules give,
// and the host's memory must not grow.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "gauge_test_support.h"
#include "heap_count.h"
#include "reference_models.h"

using namespace hardening;

namespace {

constexpr int kCycles = 1000000;
// Every this many cycles the whole panel also generates and draws, and the
// service log is emptied (it records every call by design, for the tests
// and the command line that read it).
constexpr int kBlock = 1000;

// A reading that mostly creeps, sometimes jumps anywhere in its range, and
// now and then lands on a value that matters to the rules.
class Wanderer {
public:
    Wanderer(double low, double high, double step, std::vector<double> landmarks)
        : low_(low), high_(high), step_(step), landmarks_(std::move(landmarks)), value_(low) {}

    double next(std::mt19937& random) {
        const unsigned roll = random() % 1000;
        if (roll == 0) {
            value_ = std::uniform_real_distribution<double>(low_, high_)(random);
        } else if (roll == 1 && !landmarks_.empty()) {
            value_ = landmarks_[random() % landmarks_.size()];
        } else {
            value_ += std::uniform_real_distribution<double>(-step_, step_)(random);
            if (value_ < low_) value_ = low_;
            if (value_ > high_) value_ = high_;
        }
        return value_;
    }

private:
    double low_, high_, step_;
    std::vector<double> landmarks_;
    double value_;
};

// Committed private memory of the whole process (every heap, every
// allocator), by a walk over its address space.
std::size_t private_bytes() {
    std::size_t total = 0;
    MEMORY_BASIC_INFORMATION region;
    for (const char* address = nullptr; VirtualQuery(address, &region, sizeof region) == sizeof region;) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) total += region.RegionSize;
        const char* next = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
        if (next <= address) break;
        address = next;
    }
    return total;
}

struct BrisoltField {
    const host::ElementState* state;
    Readout readout;
    std::uint32_t token;
};

TEST(Soak, BothGaugesAMillionCyclesStayRightAndTheHostDoesNotGrow) {
    host::Panel panel;
    host::Gauge& corvane = panel.place(test_support::dist_path("Corvane.gau"), "Corvane");
    host::Gauge& brisolt = panel.place(test_support::dist_path("Brisolt.gau"), "Brisolt");
    corvane.start();
    brisolt.start();
    CorvaneReadouts model;
    model.update(0.0, 0.0);

    // Corvane: the drums in chain order, the cover, the two pointers.
    std::vector<const host::ElementState*> drums;
    const host::ElementState* cover = nullptr;
    const host::ElementState* airspeed_pointer = nullptr;
    const host::ElementState* max_speed_pointer = nullptr;
    for (const auto& state : corvane.tree().elements()) {
        if (state.element->kind == gauge::kMovingImage) drums.push_back(&state);
        if (state.element->kind == gauge::kStaticImage && state.parent) cover = &state;
        if (state.element->kind == gauge::kNeedle && state.needle().source.token == gauge::kIndicatedAirspeedToken) airspeed_pointer = &state;
        if (state.element->kind == gauge::kNeedle && state.needle().source.token == gauge::kMaxSpeedToken) max_speed_pointer = &state;
    }
    ASSERT_EQ(drums.size(), 5u);
    ASSERT_TRUE(cover && airspeed_pointer && max_speed_pointer);

    std::vector<BrisoltField> fields;
    bool total_fuel_seen = false;
    for (const auto& state : brisolt.tree().elements()) {
        if (state.element->kind != gauge::kTextField) continue;
        const std::uint32_t token = state.text_field().sources[0].token;
        const Readout readout = readout_of(token, total_fuel_seen);
        total_fuel_seen |= readout == Readout::kTotalFuel;
        fields.push_back({&state, readout, token});
    }
    ASSERT_EQ(fields.size(), 14u);

    std::mt19937 random(20261212);
    Wanderer airspeed(-60.0, 1100.0, 2.0, {0.0, 99.95, 199.5, 999.0, 1200.0, -3.0});
    Wanderer max_speed(-1000.0, 130000.0, 300.0, {0.0, 38400.0, 76800.0});
    Wanderer mach(-2000.0, 33000.0, 40.0, {0.0, 8192.0, 8191.0, 16076.8, 20480.0, 22528.0});
    Wanderer command_speed(90.0, 460.0, 1.0, {100.0, 450.0, 100.5});
    std::array<Wanderer, 4> n1 = {Wanderer(-500, 19000, 40, {16384, 18022.4, 18023}),
                                  Wanderer(-500, 19000, 40, {16384, 18022.4, 18023}),
                                  Wanderer(-500, 19000, 40, {16384, 18022.4, 18023}),
                                  Wanderer(-500, 19000, 40, {16384, 18022.4, 18023})};
    std::array<Wanderer, 4> n2 = n1;
    std::array<Wanderer, 4> flow = {Wanderer(-50, 13000, 20, {0, 1200, 12000}), Wanderer(-50, 13000, 20, {0, 1200}),
                                    Wanderer(-50, 13000, 20, {0, 987.6}), Wanderer(-50, 13000, 20, {0, 750})};
    Wanderer total_fuel(-1000.0, 1100000.0, 500.0, {0.0, 12625.0, 99995.0, 39998.0, 2000000.0});

    const std::uint32_t n1_tokens[] = {gauge::engine_n1_token(1), gauge::engine_n1_token(2),
                                         gauge::engine_n1_token(3), gauge::engine_n1_token(4)};
    const std::uint32_t n2_tokens[] = {135, 170, 205, 240};
    const std::uint32_t flow_tokens[] = {628, 647, 666, 685};
    auto& simulation = panel.simulation();

    // The host may keep caches that fill and are emptied again (drawn text
    // boxes, for one), so its memory is sampled after every block: once the
    // first tenth of the run has warmed it up, the highest point of the last
    // half must not lie above the highest point of the half before it.
    HeapCount heap_peak[2] = {};
    std::size_t private_peak[2] = {};
    int failures = 0;
    const auto started = std::chrono::steady_clock::now();

    for (int cycle = 1; cycle <= kCycles && failures < 10; ++cycle) {
        const double knots = airspeed.next(random);
        const double mach_raw = mach.next(random);
        const double max_speed_raw = max_speed.next(random);
        simulation.set(gauge::kIndicatedAirspeedToken, knots);
        simulation.set(gauge::kMaxSpeedToken, max_speed_raw);
        simulation.set(gauge::kMachToken, mach_raw);
        simulation.set(gauge::kCommandSpeedToken, command_speed.next(random));
        double flows[4];
        for (int engine = 0; engine < 4; ++engine) {
            simulation.set(n1_tokens[engine], n1[engine].next(random));
            simulation.set(n2_tokens[engine], n2[engine].next(random));
            flows[engine] = flow[engine].next(random);
            simulation.set(flow_tokens[engine], flows[engine]);
        }
        // Now and then no fuel flows at all.
        if (random() % 500 == 0)
            for (int engine = 0; engine < 4; ++engine) simulation.set(flow_tokens[engine], flows[engine] = 0.0);
        const double fuel = total_fuel.next(random);
        simulation.set(gauge::kTotalFuelToken, fuel);

        if (cycle % kBlock == 0) {
            panel.cycle();
        } else {
            corvane.update();
            brisolt.update();
        }
        model.update(knots, mach_raw);

        const double positions[] = {model.mach_hundredths, model.mach_tenths, model.knots_units, model.knots_tens,
                                    model.knots_hundreds};
        const gauge::u32 cover_flags =
            model.cover_hidden ? (gauge::kOverlayDrawFlags | gauge::kHiddenFlag) : gauge::kOverlayDrawFlags;
        bool right = cover->element->draw_flags == cover_flags &&
                     same_double(airspeed_pointer->needle_value, pointer_knots(knots, 1.0)) &&
                     same_double(max_speed_pointer->needle_value, pointer_knots(max_speed_raw, 128.0));
        for (int i = 0; i < 5; ++i) right = right && same_double(drums[i]->y_value, positions[i]);
        for (const BrisoltField& field : fields) {
            const double value = field.readout == Readout::kEndurance || field.readout == Readout::kTotalFuel
                                     ? fuel
                                     : simulation.value(field.token);
            const TextAndResult expected = expected_readout(field.readout, value, flows);
            if (expected.text != field.state->text() || !same_double(expected.result, field.state->text_result)) {
                ADD_FAILURE() << "cycle " << cycle << ": field of token " << field.token << " shows \""
                              << field.state->text() << "\" for " << value << ", expected \"" << expected.text << "\"";
                right = false;
            }
        }
        if (!right) {
            ++failures;
            ADD_FAILURE() << "cycle " << cycle << ": airspeed " << knots << ", Mach raw " << mach_raw
                          << "; drums " << drums[0]->y_value << " " << drums[1]->y_value << " " << drums[2]->y_value
                          << " " << drums[3]->y_value << " " << drums[4]->y_value << ", expected " << positions[0]
                          << " " << positions[1] << " " << positions[2] << " " << positions[3] << " "
                          << positions[4] << "; cover flags " << cover->element->draw_flags;
        }

        if (cycle % kBlock == 0) {
            panel.log().clear();
            if (cycle > kCycles / 10) {
                const int half = cycle <= (kCycles + kCycles / 10) / 2 ? 0 : 1;
                const HeapCount heap = live_heap();
                heap_peak[half].blocks = std::max(heap_peak[half].blocks, heap.blocks);
                heap_peak[half].bytes = std::max(heap_peak[half].bytes, heap.bytes);
                private_peak[half] = std::max(private_peak[half], private_bytes());
            }
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    RecordProperty("seconds", std::to_string(seconds));
    std::printf("soak: %d cycles of both gauges in %.1f s; highest host heap %lld blocks %lld bytes, then %lld blocks"
                " %lld bytes; highest private memory %zu bytes, then %zu bytes\n",
                kCycles, seconds, heap_peak[0].blocks, heap_peak[0].bytes, heap_peak[1].blocks, heap_peak[1].bytes,
                private_peak[0], private_peak[1]);
    // A little room: the samples catch a cache at slightly different fillings.
    EXPECT_LE(heap_peak[1].blocks, heap_peak[0].blocks + 16) << "the host's heap blocks keep growing";
    EXPECT_LE(heap_peak[1].bytes, heap_peak[0].bytes + 16 * 1024) << "the host's heap keeps growing";
    EXPECT_LE(private_peak[1], private_peak[0] + 1024 * 1024) << "the process's private memory keeps growing";
    corvane.kill();
    brisolt.kill();
}

}  // namespace
