// Helpers of the speed-bug and settings-file tests: a fresh working folder
// for each case (the gauge reads and writes its settings file in the
// process's current folder), and a freshly loaded Corvane whose bugs are
// read back through their needles and moved through their click areas.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "gauge_test_support.h"
#include "host_error.h"
#include "meanings.h"
#include "panelhost_process.h"

namespace bug_tests {

using gauge::kBugSettingsFile;
using gauge::kCommandSpeedKeyEvent;
using gauge::kCommandSpeedToken;

// Makes a new empty folder, makes it the current folder, and on destruction
// goes back to the folder before and removes the new one with all it holds.
class WorkingFolder {
public:
    WorkingFolder() {
        char buffer[MAX_PATH];
        GetCurrentDirectoryA(MAX_PATH, buffer);
        previous_ = buffer;
        GetTempPathA(MAX_PATH, buffer);
        static int count = 0;
        for (;;) {
            path_ = std::string(buffer) + "corvane_bugs_" + std::to_string(GetCurrentProcessId()) + "_" +
                    std::to_string(++count);
            if (CreateDirectoryA(path_.c_str(), nullptr)) break;
            if (GetLastError() != ERROR_ALREADY_EXISTS) throw host::HostError("cannot create folder " + path_);
        }
        if (!SetCurrentDirectoryA(path_.c_str())) throw host::HostError("cannot enter folder " + path_);
    }
    ~WorkingFolder() {
        SetCurrentDirectoryA(previous_.c_str());
        testbench::remove_tree(path_);
    }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    std::string file(const std::string& name) const { return path_ + "\\" + name; }

    void write(const std::string& name, const std::string& bytes) const {
        if (!testbench::write_bytes(file(name), bytes)) throw host::HostError("cannot write " + file(name));
    }

    // The file's bytes, or nothing when there is no such file.
    std::optional<std::string> read(const std::string& name) const { return testbench::read_file(file(name)); }

    // The names of what the folder holds, files and folders alike.
    std::vector<std::string> names() const { return testbench::folder_entries(path_); }

private:
    std::string previous_;
    std::string path_;
};

using Bugs = std::array<double, 5>;
inline const Bugs kDefaultBugs = {153, 158, 164, 200, 240};

// A point inside one of the twelve click areas.
struct Click {
    int x;
    int y;
};

// The tops of the reference bugs' pairs of areas, bug 1 first.
inline constexpr int kBugAreaTop[5] = {0, 35, 80, 125, 160};

// Inside the gauge: the raise boxes reach past its right edge (x 181).
inline Click raise(int bug) { return {178, kBugAreaTop[bug - 1] + 10}; }
inline Click lower(int bug) { return {167, kBugAreaTop[bug - 1] + 10}; }
inline constexpr Click kCommandUp = {22, 155};
inline constexpr Click kCommandDown = {7, 155};

constexpr int kCommandBugImage = 2020;

// A freshly loaded Corvane on a panel of its own.
class CorvaneOnPanel {
public:
    CorvaneOnPanel() : fresh_(test_support::kCorvane) {}

    host::Panel& panel() { return fresh_.panel(); }
    host::Gauge& gauge() { return fresh_.gauge(); }
    host::SimulationState& simulation() { return fresh_.simulation(); }

    void click(Click at) { ASSERT_TRUE(gauge().click(at.x, at.y)) << "no area at " << at.x << ", " << at.y; }

    // The command bug's needle, found by its bitmap, and the five reference
    // bugs' needles, followed down the chain from it.
    gauge::Needle& command_bug_needle() {
        for (auto& state : gauge().tree().elements())
            if (state.element->kind == gauge::kNeedle && state.element->image_id == kCommandBugImage)
                return state.needle();
        throw host::HostError("Corvane's tree holds no command bug");
    }
    std::array<gauge::Needle*, 5> reference_bug_needles() {
        std::array<gauge::Needle*, 5> needles{};
        gauge::Element* link = &command_bug_needle().element;
        for (auto& needle : needles) {
            if (!link->children || !link->children[0]) throw host::HostError("the bug chain ends early");
            link = link->children[0];
            needle = reinterpret_cast<gauge::Needle*>(link);
        }
        return needles;
    }

    // What the bugs' needles show after one more update.
    Bugs reference_bugs() {
        gauge().update();
        Bugs bugs{};
        const auto needles = reference_bug_needles();
        for (std::size_t i = 0; i < bugs.size(); ++i)
            bugs[i] = gauge().tree().state_of(&needles[i]->element).needle_value;
        return bugs;
    }
    double command_bug() {
        gauge().update();
        return gauge().tree().state_of(&command_bug_needle().element).needle_value;
    }

    // The values of the key events sent so far, all of them the command speed.
    std::vector<gauge::s32> command_speeds_sent() {
        std::vector<gauge::s32> values;
        for (const auto& event : simulation().key_events()) {
            EXPECT_EQ(event.event_id, kCommandSpeedKeyEvent);
            values.push_back(event.value);
        }
        return values;
    }

private:
    test_support::FreshGauge fresh_;
};

}  // namespace bug_tests
