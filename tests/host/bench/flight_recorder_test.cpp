// The flight recorder: what it writes, that every value reads back as the
// very same double, and that a recorded flight flies again to the same
// needles and texts, bit for bit, with the real modules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "bench.h"
#include "canvas.h"
#include "failures.h"
#include "flight_recorder.h"
#include "flight_script.h"
#include "gauge_test_support.h"
#include "number_text.h"
#include "panelhost_process.h"

namespace {

using host::FlightRecorder;
using host::NamedValue;
using host::UpdateKind;
using testbench::Bench;

// Copies the double's bytes, so the comparisons below see every bit: -0.0 differs from 0.0, and a
// value that only prints the same does not count as equal.
std::uint64_t bits_of(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

TEST(FlightRecorder, WritesPlacesThenChangedValuesFailuresAndOneUpdateACycle) {
    // Of the script only the place steps are recorded; its own set and update lines are replaced
    // by what the record calls write.
    const host::FlightScript script = host::parse_flight_script(
        "place dist/Corvane.gau:Corvane at 10 20 width 124.5\n"
        "place Z:\\gauges\\Brisolt.gau:Brisolt zoom 2\n"
        "place Brisolt.gau:Brisolt\n"
        "set airspeed 1\n"
        "update 3\n",
        "flight.txt");
    // One failure set is shared by every record call; the recorder writes fail and clear lines for
    // what changed since its last call.
    host::Failures failures;
    {
        // The recorder lives in its own scope, so it is closed before the file is read. Header
        // lines get "# " in front of them, and an empty line becomes a lone "#".
        FlightRecorder recorder("recorded.flight", {"Recorded in a test.", "", "Second line."}, script);
        // The start record writes all of its values on one set line and then a start line; it does
        // not count towards cycles().
        recorder.record(UpdateKind::kStart, {{"airspeed", 250.5}, {"n1_1", 80}, {"max_speed", 340}}, failures);
        recorder.record(UpdateKind::kCycle, {{"airspeed", 250.5}, {"n1_1", 80.25}, {"max_speed", 340}}, failures);
        failures.fail(6);
        failures.fail(3);
        // Nothing has changed since the last record except the two failures, which are written in
        // number order (3 before 6) and followed only by an update line.
        recorder.record(UpdateKind::kCycle, {{"airspeed", 250.5}, {"n1_1", 80.25}, {"max_speed", 340}}, failures);
        failures.clear(6);
        // Only values that differ from their last recorded value are written: airspeed goes from
        // 250.5 to -0.0, written "-0", and fuel is new, written "1e-07". Max_speed, which is left
        // out here, gets no line at all.
        recorder.record(UpdateKind::kCycle, {{"airspeed", -0.0}, {"n1_1", 80.25}, {"fuel", 1e-7}}, failures);
        EXPECT_EQ(recorder.cycles(), 3);
        recorder.finish({"", "3 cycles."});
    }
    EXPECT_EQ(testbench::read_bytes("recorded.flight"),
              "# Recorded in a test.\n"
              "#\n"
              "# Second line.\n"
              "place Corvane.gau:Corvane at 10 20 width 124.5\n"
              "place Brisolt.gau:Brisolt zoom 2\n"
              "place Brisolt.gau:Brisolt\n"
              "set airspeed 250.5 n1_1 80 max_speed 340\n"
              "start\n"
              "set n1_1 80.25\n"
              "update 1\n"
              "fail 3\n"
              "fail 6\n"
              "update 1\n"
              "clear 6\n"
              "set airspeed -0 fuel 1e-07\n"
              "update 1\n"
              "#\n"
              "# 3 cycles.\n");
    std::remove("recorded.flight");
}

// Each value is written as the shortest text that reads back as the same
// double: awkward ones, and a few thousand bit patterns of all kinds.
TEST(FlightRecorder, EveryValueReadsBackAsTheSameDouble) {
    // Values that are hard to round-trip: thirds and tenths, negative zero, the smallest
    // subnormal, the smallest normal and the largest double, 2^53 + 1 (which the literal rounds to
    // 2^53) and a sum that prints with a long tail.
    std::vector<double> values = {0.1,
                                  1.0 / 3,
                                  255.9074655,
                                  14997.90722,
                                  -0.0,
                                  5e-324,
                                  2.2250738585072014e-308,
                                  1.7976931348623157e308,
                                  9007199254740993.0,
                                  0.30000000000000004,
                                  123456789012345680.0};
    // A 64-bit linear congruential generator whose every state is taken as the bit pattern of a
    // double, so signs, exponents and subnormals all turn up; infinities and NaNs are skipped.
    std::uint64_t state = 0x243F6A8885A308D3u;
    while (values.size() < 3000) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        double value;
        std::memcpy(&value, &state, sizeof value);
        if (std::isfinite(value)) values.push_back(value);
    }
    std::string text = "place Corvane.gau:Corvane\n";
    // Each value travels through the same text path a recording uses, written by shortest_decimal
    // and read back by parse_flight_script.
    for (double value : values) text += "set airspeed " + host::shortest_decimal(value) + "\n";
    const host::FlightScript script = host::parse_flight_script(text, "values.flight");
    // One extra step for the place line; the value of step i + 1 is values[i].
    ASSERT_EQ(script.steps.size(), values.size() + 1);
    for (std::size_t i = 0; i < values.size(); ++i)
        ASSERT_EQ(bits_of(script.steps[i + 1].assignments.at(0).value), bits_of(values[i]))
            << host::shortest_decimal(values[i]);
}

// A flight fed from outside before each update, as the live feed feeds one
// (values of the gauges' start unlike those of the first cycle, since
// Corvane smooths its airspeed from where it starts), recorded and flown
// again: every needle and text is the same, bit for bit, as is the panel.
TEST(FlightRecorder, RecordedFlightFliesAgainToTheSameNeedlesAndTexts) {
    const std::string places = "place Corvane.gau:Corvane at 0 0\nplace Brisolt.gau:Brisolt\n";
    struct Snapshot {
        std::vector<std::uint64_t> needles;
        std::vector<std::string> texts;
        std::string panel;
    };
    // A snapshot holds each needle's bits, each text, and the composed panel packed as three bytes
    // per pixel, so one comparison covers every pixel.
    const auto snapshot = [](Bench& bench) {
        Snapshot shot;
        for (const auto& slot : bench.layout.slots())
            for (const auto& element : slot.gauge->tree().elements()) {
                if (element.element->kind == gauge::kNeedle) shot.needles.push_back(bits_of(element.needle_value));
                if (element.element->kind == gauge::kTextField) shot.texts.push_back(element.text());
            }
        const host::Canvas canvas = bench.layout.compose();
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x) {
                const host::Rgb c = canvas.at(x, y);
                shot.panel += {static_cast<char>(c.r), static_cast<char>(c.g), static_cast<char>(c.b)};
            }
        return shot;
    };

    Snapshot flown;
    {
        Bench bench;
        const host::FlightScript script = host::parse_flight_script(places + "update 40\n", "fed.flight");
        FlightRecorder recorder("fed-recorded.flight", {"fed by the test"}, script);
        // The start gets t = 0 and an airspeed of 90, unlike every cycle after it, so the replay
        // must start Corvane from the recorded start values, not from the first cycle's.
        int update = 0;
        bench.runner.set_before_update([&](UpdateKind kind) {
            const double t = update++;
            std::vector<NamedValue> values = {
                {"airspeed", t == 0 ? 90.0 : 180.0 + 3.1 * t + 0.01 * std::sin(t)},
                {"mach", 0.3 + t / 700},
                {"max_speed", 340 - t / 7},
                {"command_speed", t < 20 ? 210.0 : 236.5},
                {"n1_1", 60 + t / 3},
                {"n2_3", 70 + t / 9},
                {"fuel_flow_2", 900 - t},
                {"fuel", 12000 - t / 11},
            };
            // From t = 26 on, n1_1 (the fifth entry) is no longer passed, so the recorder must
            // leave its last value standing and write nothing for it.
            if (t > 25) values.erase(values.begin() + 4);  // a quantity that stops changing
            // The values are written to the panel before they are recorded, so the file holds
            // exactly what the gauges saw in each update.
            for (const NamedValue& value : values) host::find_quantity(value.quantity)->write(bench.panel, value.value);
            // The pitot-static failure lasts from update 30 to 35, so the replay must also
            // reproduce the frozen needles and their release.
            if (t == 30) bench.panel.simulation().failures().fail(gauge::kPitotStaticFailure);
            if (t == 35) bench.panel.simulation().failures().clear(gauge::kPitotStaticFailure);
            recorder.record(kind, values, bench.panel.simulation().failures());
        });
        bench.runner.run(script, {}, true);
        recorder.finish({});
        flown = snapshot(bench);
    }
    Snapshot replayed;
    {
        Bench bench;
        // The recording carries its own place lines, so it replays with no other script; forty
        // updates show that each recorded cycle became one update.
        bench.runner.run(host::load_flight_script("fed-recorded.flight"), {}, true);
        EXPECT_EQ(bench.runner.updates_done(), 40);
        replayed = snapshot(bench);
    }
    EXPECT_EQ(replayed.needles, flown.needles);
    EXPECT_EQ(replayed.texts, flown.texts);
    // The pixel strings are compared with a plain boolean so that a mismatch prints a short
    // message rather than both panels.
    EXPECT_TRUE(replayed.panel == flown.panel) << "the panels differ";
    std::remove("fed-recorded.flight");
}

// A recording that is not finished (the flight failed) leaves no file.
TEST(FlightRecorder, UnfinishedRecordingLeavesNoFile) {
    const host::FlightScript script = host::parse_flight_script("place Corvane.gau:Corvane\n", "flight.txt");
    {
        FlightRecorder recorder("unfinished.flight", {}, script);
        // Without finish the destructor writes nothing: neither the flight file nor the ".partial"
        // file is left behind.
        recorder.record(UpdateKind::kStart, {{"airspeed", 1}}, host::Failures{});
    }
    EXPECT_TRUE(testbench::read_bytes("unfinished.flight").empty());
    EXPECT_EQ(GetFileAttributesA("unfinished.flight"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA("unfinished.flight.partial"), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
