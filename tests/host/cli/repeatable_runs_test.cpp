// The same command gives the same pictures. Corvane reads its bugs from
// 737aspdbugs.txt in its working folder at install and writes them back at
// kill; draw and run fly in a new empty folder of their own, so neither a
// settings file in the current folder nor an earlier flight changes what a
// flight shows, and the current folder's file is left as it was. With
// --settings-folder the bugs are kept there from one flight to the next.
#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "meanings.h"
#include "panelhost_process.h"

namespace {

using testbench::quoted_path;
using testbench::read_bytes;
using testbench::run_panelhost;
using testbench::write_bytes;

// Every file of a folder by name, with its bytes.
std::map<std::string, std::string> folder_files(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const std::string& name : testbench::folder_entries(folder))
        if (!testbench::is_folder(folder + "\\" + name)) files[name] = read_bytes(folder + "\\" + name);
    return files;
}

void remove_folder(const std::string& folder) { testbench::remove_tree(folder); }

// Bugs far from the defaults, as a former flight might have left them.
const char kStrangeBugs[] = "100 110 120 130 140 0.000000 0.000000 0 0 0\r\n";

TEST(RepeatableRuns, TheExampleFlightTwiceGivesTheSameFramesByteForByte) {
    for (const char* folder : {"flight-1", "flight-2"}) remove_folder(folder);
    write_bytes(gauge::kBugSettingsFile, kStrangeBugs);
    const std::string flight = quoted_path(test_support::source_path("examples/takeoff-climb.flight"));

    const auto first = run_panelhost("run " + flight + " --frames flight-1 --quiet");
    ASSERT_EQ(first.exit_code, 0) << first.output;
    const auto second = run_panelhost("run " + flight + " --frames flight-2 --quiet");
    ASSERT_EQ(second.exit_code, 0) << second.output;

    const auto frames_1 = folder_files("flight-1");
    const auto frames_2 = folder_files("flight-2");
    EXPECT_GT(frames_1.size(), 100u);
    EXPECT_EQ(frames_1.size(), frames_2.size());
    for (const auto& [name, bytes] : frames_1) {
        ASSERT_TRUE(frames_2.count(name)) << name;
        EXPECT_TRUE(bytes == frames_2.at(name)) << name << " differs between the two flights";
    }
    EXPECT_EQ(read_bytes(gauge::kBugSettingsFile), kStrangeBugs) << "the flight touched the current folder's settings";
    for (const char* folder : {"flight-1", "flight-2"}) remove_folder(folder);
    DeleteFileA(gauge::kBugSettingsFile);
}

// The real FlightGear flight recorded in examples/ flies again, without
// FlightGear, to the state its gauges showed when the live flight ended
// (which its recording tool wrote at its end, from the live run's status
// file): every value, needle and text.
TEST(RepeatableRuns, TheRecordedFlightGearFlightFliesAgainToTheStateItEndedIn) {
    const std::string path = test_support::source_path("examples/fourjet-live.flight");
    std::istringstream example(read_bytes(path));
    std::vector<std::string> live_state;
    for (std::string line; std::getline(example, line);)
        for (const char* key : {"#   value ", "#   needle ", "#   text ", "#   failed "})
            if (line.rfind(key, 0) == 0) live_state.push_back(line.substr(4));
    ASSERT_GT(live_state.size(), 40u);

    remove_folder("recorded-frames");
    const auto replay = run_panelhost("run " + quoted_path(path) + " --frames recorded-frames --status recorded-status.txt --quiet");
    ASSERT_EQ(replay.exit_code, 0) << replay.output;
    std::set<std::string> replayed;
    std::istringstream status(read_bytes("recorded-status.txt"));
    for (std::string line; std::getline(status, line);) replayed.insert(line);
    for (const std::string& line : live_state) EXPECT_TRUE(replayed.count(line)) << "the replay does not show: " << line;
    remove_folder("recorded-frames");
    DeleteFileA("recorded-status.txt");
}

// Bug 1 raised ten knots by clicks, then the dial drawn.
const char kRaiseBugOne[] =
    "place Corvane.gau:Corvane\n"
    "update 1\n"
    "click Corvane 178 5 times 10\n"
    "update 40\n"
    "png bug-one.png\n";

TEST(RepeatableRuns, DrawAndRunRepeatUnlessASettingsFolderKeepsTheBugs) {
    write_bytes(gauge::kBugSettingsFile, kStrangeBugs);
    write_bytes("raise-bug-one.flight", kRaiseBugOne);
    const std::string draw =
        "Corvane.gau --updates 1 --click Corvane:178,5 --updates 40 --png bug-one.png";

    // Each command twice in a folder of its own: the same picture.
    for (const std::string& command : {draw, std::string("run raise-bug-one.flight --quiet")}) {
        SCOPED_TRACE(command);
        std::string pictures[2];
        for (auto& picture : pictures) {
            const auto run = run_panelhost(command);
            ASSERT_EQ(run.exit_code, 0) << run.output;
            picture = read_bytes("bug-one.png");
            ASSERT_GT(picture.size(), 100u);
        }
        EXPECT_TRUE(pictures[0] == pictures[1]) << "the second run drew another picture";
    }
    const std::string fresh_picture = read_bytes("bug-one.png");

    // With a settings folder the bugs carry over: the second flight starts
    // from the bug the first one raised, and the folder holds them.
    CreateDirectoryA("kept-bugs", nullptr);
    DeleteFileA("kept-bugs\\737aspdbugs.txt");
    std::string kept[2];
    for (auto& picture : kept) {
        const auto run = run_panelhost("run raise-bug-one.flight --quiet --settings-folder kept-bugs");
        ASSERT_EQ(run.exit_code, 0) << run.output;
        picture = read_bytes("bug-one.png");
    }
    EXPECT_TRUE(kept[0] == fresh_picture) << "an empty settings folder starts from the default bugs";
    EXPECT_FALSE(kept[1] == kept[0]) << "the kept bug did not carry over to the second flight";
    EXPECT_EQ(read_bytes("kept-bugs\\737aspdbugs.txt").substr(0, 8), "173 175 ")
        << "bug 1: 153 + 2 x 10 knots, pushing bug 2 to stay 2 knots above it";
    EXPECT_EQ(read_bytes(gauge::kBugSettingsFile), kStrangeBugs);

    remove_folder("kept-bugs");
    for (const char* file : {gauge::kBugSettingsFile, "raise-bug-one.flight", "bug-one.png"}) DeleteFileA(file);
}

// A settings folder is made with every missing folder it lies in.
TEST(RepeatableRuns, ASettingsFolderIsMadeWithTheFoldersAboveIt) {
    const auto remove_all = [] {
        for (const char* level : {"new-settings\\of\\mine", "new-settings\\of", "new-settings"}) remove_folder(level);
    };
    remove_all();
    const auto run = run_panelhost("Corvane.gau --updates 1 --settings-folder new-settings/of/mine");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(GetFileAttributesA("new-settings\\of\\mine\\737aspdbugs.txt"), INVALID_FILE_ATTRIBUTES)
        << "Corvane's bugs were not kept in the folder";
    remove_all();
}

}  // namespace
