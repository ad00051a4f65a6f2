// Playing flight scripts against the real modules: several gauges on one
// panel, what each step does to the simulation and the gauges, frames and
// progress, and errors that name the script's line.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench.h"
#include "flight_script.h"
#include "gauge_test_support.h"
#include "panel.h"
#include "panel_layout.h"

using test_support::dist_path;

namespace {

using testbench::Bench;

int count_lines(const host::Panel& panel, const std::string& line) {
    int count = 0;
    // Counts log lines that match in full; const_cast is there because log() is called on a Panel
    // given as const.
    for (const auto& logged : const_cast<host::Panel&>(panel).log().lines()) count += logged == line;
    return count;
}

TEST(FlightRunner, BothModulesShareOnePanelPlacedByWidth) {
    Bench bench;
    // Corvane at width 166 gets scale 2. Brisolt is placed without a width, so it keeps a width of
    // 100 and scale 1.
    bench.run(
        "place Corvane.gau:Corvane at 0 0 width 166\n"
        "place Brisolt.gau:Brisolt\n"
        "set airspeed 250 n1 50 var:737_ET 12.5\n"
        "update 1\n",
        {}, true);
    const auto& corvane = bench.layout.slot("Corvane");
    const auto& brisolt = bench.layout.slot("Brisolt");
    EXPECT_EQ(corvane.scale, 2.0);
    EXPECT_EQ(corvane.gauge->draw_zoom(), 2);
    EXPECT_EQ(brisolt.width_mm, 100.0);
    EXPECT_EQ(brisolt.scale, 1.0);

    const host::PanelRect corvane_rect = bench.layout.rect(corvane);
    const host::PanelRect brisolt_rect = bench.layout.rect(brisolt);
    EXPECT_EQ(corvane_rect.width, 362);
    EXPECT_EQ(corvane_rect.height, 362);
    // Brisolt, placed without a position, stands right of Corvane.
    EXPECT_EQ(brisolt_rect.x, 362 + host::PanelLayout::kGap);
    EXPECT_EQ(brisolt_rect.y, 0);
    EXPECT_EQ(brisolt_rect.width, 178);
    EXPECT_EQ(brisolt_rect.height, 236);
    EXPECT_EQ(bench.layout.width(), 372 + 178);
    EXPECT_EQ(bench.layout.height(), 362);

    struct Probe {
        int x, y;
        const char* gauge;
        int gauge_x, gauge_y;
    };
    // A panel point maps to gauge pixels by subtracting the slot's origin and dividing by its
    // scale, rounding down: (361, 11) on Corvane at scale 2 gives (180, 5). The last two probes
    // land in the gap and below Brisolt's 236-pixel height, so they find no gauge.
    const Probe probes[] = {
        {0, 0, "Corvane", 0, 0},       {361, 361, "Corvane", 180, 180}, {361, 11, "Corvane", 180, 5},
        {372, 0, "Brisolt", 0, 0},     {549, 235, "Brisolt", 177, 235}, {362, 0, nullptr, 0, 0},
        {400, 300, nullptr, 0, 0},
    };
    for (const auto& probe : probes) {
        SCOPED_TRACE(std::to_string(probe.x) + ", " + std::to_string(probe.y));
        auto point = bench.layout.gauge_at(probe.x, probe.y);
        if (!probe.gauge) {
            EXPECT_FALSE(point.has_value());
            continue;
        }
        ASSERT_TRUE(point.has_value());
        EXPECT_EQ(point->gauge->name(), probe.gauge);
        EXPECT_EQ(point->x, probe.gauge_x);
        EXPECT_EQ(point->y, probe.gauge_y);
    }

    // One simulation and one set of panel variables for both gauges.
    EXPECT_EQ(bench.panel.simulation().value(gauge::kIndicatedAirspeedToken), 250.0);
    // A single "n1 50" sets every engine, and 50 is stored as 8192 in the simulation.
    for (int engine = 1; engine <= gauge::kEngineCount; ++engine)
        EXPECT_EQ(bench.panel.simulation().value(gauge::engine_n1_token(engine)), 8192.0);
    // The "var:" prefix writes a named panel variable rather than a simulation token.
    EXPECT_EQ(bench.panel.named_variables().value("737_ET"), 12.5);
}

TEST(FlightRunner, StepsUpdatesFramesAndProgressInOrder) {
    Bench bench;
    std::vector<double> airspeed_at_update;
    std::vector<std::pair<long, long>> progress;
    std::vector<std::string> frames;  // "number label line"
    std::map<int, long> updates_after_line;
    host::FlightObserver observer;
    observer.progress = [&](long done, long total) {
        // Progress is reported once per update, counting done against the flight's total of 11 (6
        // ramp updates and 5 more), and the airspeed is sampled at the same moment.
        progress.emplace_back(done, total);
        airspeed_at_update.push_back(bench.panel.simulation().value(gauge::kIndicatedAirspeedToken));
    };
    observer.frame = [&](int number, const std::string& label, const host::Step& step) {
        frames.push_back(std::to_string(number) + " " + label + " " + std::to_string(step.line));
    };
    observer.after_step = [&](const host::Step& step) { updates_after_line[step.line] = bench.runner.updates_done(); };

    bench.run(
        "place Corvane.gau:Corvane\n"    // 1
        "place Brisolt.gau:Brisolt\n"    // 2
        "set airspeed 0 mach 0.2\n"      // 3
        "record every 4\n"               // 4: starts the gauges, frame 1
        "ramp airspeed 120 over 6\n"     // 5: frame 2 after its 4th update
        "record off\n"                   // 6
        "frame climb\n"                  // 7: frame 3
        "update 5\n"                     // 8
        "frame\n",                       // 9: frame 4
        observer);

    // The ramp from 0 to 120 over 6 updates adds 20 each time and then holds 120 through the five
    // plain updates.
    EXPECT_EQ(airspeed_at_update, (std::vector<double>{20, 40, 60, 80, 100, 120, 120, 120, 120, 120, 120}));
    ASSERT_EQ(progress.size(), 11u);
    for (std::size_t i = 0; i < progress.size(); ++i) EXPECT_EQ(progress[i], std::make_pair(long(i + 1), 11L));
    EXPECT_EQ(frames, (std::vector<std::string>{"1  4", "2  5", "3 climb 7", "4  9"}));
    // Place, set and record steps run no update; the ramp runs six, and the later update brings
    // the count to 11.
    EXPECT_EQ(updates_after_line, (std::map<int, long>{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 6}, {6, 6}, {7, 6},
                                                        {8, 11}, {9, 11}}));
    // Each gauge started once (its first update) and then ran 11 cycles of
    // update, generate and draw; the flight ended with both gauges killed.
    EXPECT_EQ(bench.panel.gauge("Corvane").draw_count(), 12);
    EXPECT_EQ(bench.panel.gauge("Brisolt").draw_count(), 12);
    // Without keep_running the runner kills both gauges at the end, and each kill logs one
    // "kill_elements" line.
    EXPECT_EQ(count_lines(bench.panel, "kill_elements"), 2);
    EXPECT_FALSE(bench.panel.gauge("Corvane").installed());
    // A Mach of 0.2 is stored as 4096.
    EXPECT_EQ(bench.panel.simulation().value(gauge::kMachToken), 4096.0);
}

TEST(FlightRunner, SetAndFailStepsBeforeTheFirstUpdatePrepareWhatTheGaugesFirstSee) {
    Bench bench;
    bool installed_at_set = true;
    host::FlightObserver observer;
    // Records whether Corvane was installed at the moment the fail step ran.
    observer.after_step = [&](const host::Step& step) {
        if (step.kind == host::StepKind::kFail)
            installed_at_set = bench.panel.gauge("Corvane").installed();
    };
    bench.run("place Corvane.gau:Corvane\nset airspeed 180\nfail 6\nupdate 1\n", observer, true);
    EXPECT_FALSE(installed_at_set);
    EXPECT_TRUE(bench.panel.gauge("Corvane").installed());
    // Failure 6 in the script is the airspeed indicator failure.
    EXPECT_TRUE(bench.panel.simulation().failures().failed(gauge::kAirspeedIndicatorFailure));
}

// The hook before each update hears the gauges' start once, before their
// first update, and every update cycle after it, whatever step runs it; the
// start step starts the gauges and runs no cycle.
TEST(FlightRunner, HookBeforeEachUpdateHearsTheStartAndEveryCycle) {
    Bench bench;
    std::vector<std::string> heard;
    bench.runner.set_before_update([&](host::UpdateKind kind) {
        const bool installed = bench.panel.gauge("Corvane").installed();
        // The hook runs before each update, so the cycle it is about to run is updates_done() + 1.
        heard.push_back(kind == host::UpdateKind::kStart ? (installed ? "start (installed)" : "start")
                                                         : "cycle " + std::to_string(bench.runner.updates_done() + 1));
    });
    host::FlightObserver observer;
    observer.after_step = [&](const host::Step& step) { heard.push_back("after line " + std::to_string(step.line)); };
    bench.run(
        "place Corvane.gau:Corvane\n"  // 1
        "set airspeed 100\n"           // 2
        "start\n"                      // 3
        "start\n"                      // 4: started already
        "ramp airspeed 120 over 2\n"   // 5
        "click Corvane 20 150\n"       // 6
        "update 1\n",                  // 7
        observer);
    EXPECT_EQ(heard, (std::vector<std::string>{"after line 1", "after line 2", "start", "after line 3", "after line 4",
                                               "cycle 1", "cycle 2", "after line 5", "after line 6", "cycle 3",
                                               "after line 7"}));
    EXPECT_EQ(bench.panel.gauge("Corvane").draw_count(), 4);
}

TEST(FlightRunner, RunTimeErrorsNameTheLineOfTheStep) {
    struct Case {
        const char* script;
        const char* message;
    };
    // A blank line and a comment line still count, so each message names the line in the file
    // where the failing step stands.
    const Case cases[] = {
        {"place Corvane.gau:Corvane\nupdate 1\nclick Nowhere 1 1\n",
         "flight.txt:3: panel: no gauge named \"Nowhere\" is placed"},
        {"place Brisolt.gau:Brisolt\n\nclick Brisolt 30 30\n",
         "flight.txt:3: click: Brisolt has no click area at (30, 30)"},
        {"# nothing placed\nupdate 3\n",
         "flight.txt:2: no gauge is placed on the panel (a script places one with 'place')"},
        {"place Corvane.gau:Corvane\nplace Corvane.gau:Corvane\n",
         "flight.txt:2: " GAUGE_DIST_DIR "/Corvane.gau: gauge \"Corvane\" is already on the panel"},
        {"place Corvane.gau:Brisolt\n",
         "flight.txt:1: " GAUGE_DIST_DIR "/Corvane.gau: the module has no gauge named \"Brisolt\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        Bench bench;
        try {
            bench.run(c.script);
            ADD_FAILURE() << "no error";
        } catch (const host::ScriptError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

TEST(FlightRunner, AModuleThatCannotBeLoadedIsNamedWithItsLine) {
    Bench bench;
    try {
        bench.run("\nplace Missing.gau:Missing\n");
        ADD_FAILURE() << "no error";
    } catch (const host::ScriptError& error) {
        const std::string message = error.what();
        // rfind with position 0 tests whether the message starts with the line prefix; the rest of
        // the text is only required to name the missing module.
        EXPECT_EQ(message.rfind("flight.txt:2: ", 0), 0u) << message;
        EXPECT_NE(message.find("Missing.gau"), std::string::npos) << message;
    }
}

}  // namespace

namespace {

// The example flights of examples/ fly from start to end without an error
// (a click that misses its area, a gauge placed twice...), and each records
// frames for its animation.
TEST(ExampleFlights, EveryExampleFliesToTheEnd) {
    int examples = 0;
    // Only files ending in ".flight" in the examples folder count, and each is played in a fresh
    // Bench.
    for (const auto& entry : std::filesystem::directory_iterator(test_support::source_path("examples"))) {
        if (entry.path().extension() != ".flight") continue;
        ++examples;
        SCOPED_TRACE(entry.path().string());
        Bench bench;
        int frames = 0;
        host::FlightObserver observer;
        observer.frame = [&](int, const std::string&, const host::Step&) { ++frames; };
        // Run without keep_running, so each example flight also has to shut its gauges down
        // without an error.
        EXPECT_NO_THROW(bench.runner.run(host::load_flight_script(entry.path().string()), observer));
        EXPECT_GT(frames, 10);
    }
    // At least two examples must be found, so a folder that is empty or cannot be found makes the
    // test fail rather than pass without playing anything.
    EXPECT_GE(examples, 2);
}

}  // namespace
