// Corvane's settings file "737aspdbugs.txt" and its five shared panel
// variables, through the real module in the panel host: what an install
// reads into the reference bugs, the exact bytes a kill writes, and a kill
// that cannot write. Every case runs in a fresh working folder of its own.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "corvane_on_panel.h"

namespace bug_tests {
namespace {

using Lines = std::vector<std::string>;

const Lines kKillServices = {
    "look_up_variable 737_ET", "look_up_variable 737_ER", "look_up_variable 737_CT", "look_up_variable 737_CR",
    "look_up_variable 737_DH", "unregister_mouse_areas",  "kill_elements",
};

// --- Reading at install. ---------------------------------------------------------

struct LoadCase {
    const char* name;
    std::optional<std::string> file;  // none: no settings file
    Bugs expected;
};

void PrintTo(const LoadCase& load, std::ostream* out) { *out << load.name; }

const LoadCase kLoadCases[] = {
    {"NoFileKeepsTheDefaults", std::nullopt, kDefaultBugs},
    {"AnEmptyFileChangesNothing", "", kDefaultBugs},
    {"FiveBugsTakeTheirSlots", "101 102 103 104 105", {101, 102, 103, 104, 105}},
    {"ALineAsAKillWritesIt", "101 102 103 104 105 12.500000 0.250000 2 0 0\r\n", {101, 102, 103, 104, 105}},
    {"OutOfRangeValuesAreSkippedAndTheRestUsed", "100 0 500 -3 449", {100, 158, 164, 200, 449}},
    {"TheRangeIs1To449", "1 449 450 0 -1", {1, 449, 164, 200, 240}},
    {"AShortFileSetsTheBugsItHolds", "150 160", {150, 160, 164, 200, 240}},
    {"ReadingStopsAtAPoint", "152.5 157 163 199 239", {152, 158, 164, 200, 240}},
    {"AFileStartingWithAWordChangesNothing", "bugs 100 102 104 106 108", kDefaultBugs},
    {"ReadingStopsAtAWord", "100 102 x 104 106", {100, 102, 164, 200, 240}},
    {"ASignAloneIsNoNumber", "100 - 104 106 108", {100, 158, 164, 200, 240}},
    {"OutOfOrderAndCloseBugsAreTakenAsTheyStand", "300 200 164 200 240", {300, 200, 164, 200, 240}},
    {"BugsBelowTheMouseRangeAreTaken", "5 6 7 8 9", {5, 6, 7, 8, 9}},
    {"AnySpacingOfWhiteSpace", "\r\n  100\t\t101\n\n102\r\n 103   104\n", {100, 101, 102, 103, 104}},
    {"SignsAndLeadingZeros", "+100 0000000000000000000101 -0 +0102 0449", {100, 101, 164, 102, 449}},
    {"ASignFollowingANumberStartsTheNext", "100-101 102", {100, 158, 102, 200, 240}},
    {"OnlyTheFirstFiveCount", "101 102 103 104 105 106 107", {101, 102, 103, 104, 105}},
    // Numbers beyond 32 bits are refused, never wrapped round to a value
    // in range (2^32 + 100 would wrap to 100, 2^32 + 1 to 1, -(2^32 - 100) to 100).
    {"NumbersBeyond32BitsAreRefusedAndReadingGoesOn", "4294967396 4294967297 -4294967196 99999999999999999999999 103",
     {153, 158, 164, 200, 103}},
    {"The32BitEndsAreReadAndRefused", "2147483647 -2147483648 2147483648 -2147483649 104", {153, 158, 164, 200, 104}},
};

class SettingsRead : public testing::TestWithParam<LoadCase> {};

TEST_P(SettingsRead, SetsTheAcceptedBugsAtInstall) {
    const LoadCase& load = GetParam();
    WorkingFolder folder;
    if (load.file) folder.write(kBugSettingsFile, *load.file);
    CorvaneOnPanel corvane;
    corvane.gauge().start();
    EXPECT_EQ(corvane.reference_bugs(), load.expected);
    // The command bug is not read from the file; it follows the host.
    EXPECT_EQ(corvane.command_bug(), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsRead, testing::ValuesIn(kLoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsRead, EveryInstallReadsTheFileAgainAndWithoutOneKeepsTheBugsInMemory) {
    WorkingFolder folder;
    CorvaneOnPanel corvane;
    corvane.gauge().start();
    corvane.click(raise(1));
    corvane.click(raise(1));
    corvane.gauge().kill();

    // The file is gone: the bugs stay as the last cycle left them.
    ASSERT_TRUE(DeleteFileA(folder.file(kBugSettingsFile).c_str()));
    corvane.gauge().start();
    EXPECT_EQ(corvane.reference_bugs(), (Bugs{155, 158, 164, 200, 240}));
    corvane.gauge().kill();

    // A file changed between two lives is read at the next install.
    folder.write(kBugSettingsFile, "101 0 103");
    corvane.gauge().start();
    EXPECT_EQ(corvane.reference_bugs(), (Bugs{101, 158, 103, 200, 240}));
}

// --- Writing at kill. ----------------------------------------------------------------

struct NamedValue {
    const char* name;
    double value;
};

struct SaveCase {
    const char* name;
    std::vector<NamedValue> values;
    std::string line;
};

void PrintTo(const SaveCase& save, std::ostream* out) { *out << save.name; }

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

const SaveCase kSaveCases[] = {
    {"DefaultsAndNoValues", {}, "153 158 164 200 240 0.000000 0.000000 0 0 0\r\n"},
    {"TheFieldsFollowETCTERCRDH",
     {{"737_ET", 12.5}, {"737_CT", 0.25}, {"737_ER", 2.9}, {"737_CR", 0}, {"737_DH", -0.5}},
     "153 158 164 200 240 12.500000 0.250000 2 0 0\r\n"},
    {"EveryFieldItsOwn",
     {{"737_ET", 1}, {"737_ER", 2}, {"737_CT", 3}, {"737_CR", 4}, {"737_DH", 5}},
     "153 158 164 200 240 1.000000 3.000000 2 4 5\r\n"},
    {"NegativeValuesTruncateTowardZero",
     {{"737_ET", -12.5}, {"737_CT", -0.125}, {"737_ER", -2.9}, {"737_CR", -7}, {"737_DH", -1234.99}},
     "153 158 164 200 240 -12.500000 -0.125000 -2 -7 -1234\r\n"},
    {"The32BitEndsAreWrittenAsTheyAre",
     {{"737_ER", 2147483647.9}, {"737_CR", -2147483648.9}, {"737_DH", 0}},
     "153 158 164 200 240 0.000000 0.000000 2147483647 -2147483648 0\r\n"},
    {"ValuesBeyond32BitsGiveTheNearestEnd",
     {{"737_ER", 3e9}, {"737_CR", -3e9}, {"737_DH", 1e300}},
     "153 158 164 200 240 0.000000 0.000000 2147483647 -2147483648 2147483647\r\n"},
    {"LargeFixedPointValuesAreWrittenInFull",
     {{"737_ET", 1e20}, {"737_CT", -4294967296.0}},
     "153 158 164 200 240 100000000000000000000.000000 -4294967296.000000 0 0 0\r\n"},
    {"ValuesThatAreNoNumbersAreWrittenAsZero",
     {{"737_ET", kNaN}, {"737_CT", -kInfinity}, {"737_ER", kInfinity}, {"737_CR", -kInfinity}, {"737_DH", kNaN}},
     "153 158 164 200 240 0.000000 0.000000 0 0 0\r\n"},
};

class SettingsWrite : public testing::TestWithParam<SaveCase> {};

TEST_P(SettingsWrite, KillWritesTheLineExactly) {
    const SaveCase& save = GetParam();
    WorkingFolder folder;
    CorvaneOnPanel corvane;
    corvane.gauge().start();
    // Set after initialize: only the look-ups at kill bring them in.
    for (const NamedValue& named : save.values) corvane.panel().named_variables().set(named.name, named.value);
    corvane.panel().log().clear();
    corvane.gauge().kill();
    EXPECT_EQ(corvane.panel().log().lines(), kKillServices);
    EXPECT_EQ(folder.read(kBugSettingsFile), save.line);
    // Nothing else is left in the folder.
    EXPECT_EQ(folder.names(), Lines{kBugSettingsFile});
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsWrite, testing::ValuesIn(kSaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsWrite, TheSampleLineIs45BytesEndingInCarriageReturnLineFeed) {
    WorkingFolder folder;
    CorvaneOnPanel corvane;
    corvane.gauge().start();
    corvane.gauge().kill();
    const auto bytes = folder.read(kBugSettingsFile);
    ASSERT_TRUE(bytes);
    ASSERT_EQ(bytes->size(), 45u);
    EXPECT_EQ(bytes->substr(0, 43), "153 158 164 200 240 0.000000 0.000000 0 0 0");
    EXPECT_EQ(static_cast<unsigned char>((*bytes)[43]), 0x0D);
    EXPECT_EQ(static_cast<unsigned char>((*bytes)[44]), 0x0A);
}

TEST(SettingsWrite, AKillReplacesAnOlderLongerFileWhole) {
    WorkingFolder folder;
    folder.write(kBugSettingsFile, "101 102 103 104 105 99999.000000 99999.000000 99999 99999 99999\r\nmore\r\n");
    CorvaneOnPanel corvane;
    corvane.gauge().start();
    corvane.gauge().kill();
    EXPECT_EQ(folder.read(kBugSettingsFile), "101 102 103 104 105 0.000000 0.000000 0 0 0\r\n");
    EXPECT_EQ(folder.names(), Lines{kBugSettingsFile});
}

// --- Written, then read back. ----------------------------------------------------------

struct RoundTrip {
    const char* name;
    const char* settings;  // loaded at the first install, or none
    std::vector<Click> clicks;
    const char* saved_bugs;
    Bugs read_back;  // by a freshly loaded module
};

void PrintTo(const RoundTrip& trip, std::ostream* out) { *out << trip.name; }

const RoundTrip kRoundTrips[] = {
    {"MovedBugsComeBack", nullptr, {raise(1), raise(1), lower(5)}, "155 158 164 200 239", {155, 158, 164, 200, 239}},
    {"Bug5At450IsSavedButNotTakenBack", "442 444 446 448 449", {raise(5)}, "442 444 446 448 450",
     {442, 444, 446, 448, 240}},
    {"OutOfOrderBugsComeBackUnsorted", "300 200 164 200 240", {raise(1)}, "301 201 165 200 240",
     {301, 201, 165, 200, 240}},
};

class SettingsRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(SettingsRoundTrip, AFileWrittenByKillIsReadByTheNextModule) {
    const RoundTrip& trip = GetParam();
    WorkingFolder folder;
    if (trip.settings) folder.write(kBugSettingsFile, trip.settings);
    {
        CorvaneOnPanel corvane;
        corvane.gauge().start();
        for (const Click& click : trip.clicks) corvane.click(click);
        corvane.panel().named_variables().set("737_ET", 1.5);
        corvane.panel().named_variables().set("737_DH", 250);
        corvane.gauge().kill();
    }
    EXPECT_EQ(folder.read(kBugSettingsFile), std::string(trip.saved_bugs) + " 1.500000 0.000000 0 0 250\r\n");
    CorvaneOnPanel corvane;
    corvane.gauge().start();
    EXPECT_EQ(corvane.reference_bugs(), trip.read_back);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsRoundTrip, testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Routine order. ---------------------------------------------------------------------

TEST(SettingsServices, InstallInitializeAndKillCallTheirServicesInOrder) {
    WorkingFolder folder;
    folder.write(kBugSettingsFile, "101 102 103 104 105");
    CorvaneOnPanel corvane;
    auto& log = corvane.panel().log();
    corvane.gauge().install();
    EXPECT_EQ(log.lines(), (Lines{"install_elements", "install_mouse_areas", "register_mouse_areas",
                                  "initialize_variable 61", "initialize_variable 116", "initialize_variable 64"}));
    log.clear();
    corvane.gauge().initialize();
    EXPECT_EQ(log.lines(), (Lines{"bind_named_variable 737_ET", "bind_named_variable 737_ER",
                                  "bind_named_variable 737_CT", "bind_named_variable 737_CR",
                                  "bind_named_variable 737_DH", "initialize_elements"}));
    EXPECT_EQ(corvane.reference_bugs(), (Bugs{101, 102, 103, 104, 105}));
    log.clear();
    corvane.gauge().kill();
    EXPECT_EQ(log.lines(), kKillServices);
    EXPECT_EQ(folder.read(kBugSettingsFile), "101 102 103 104 105 0.000000 0.000000 0 0 0\r\n");
}

// --- A kill that cannot write. -------------------------------------------------------------

const char* const kOldLine = "101 102 103 104 105 7.000000 8.000000 9 10 11\r\n";
// Where the gauge writes the new line before it takes the settings file's place.
const std::string kNewFile = std::string(kBugSettingsFile) + ".new";

// A disk that takes only the first few bytes of any file: under Wine on
// Linux, a file-size limit on this process (setrlimit), with the signal that
// a write past it raises ignored, so that the write fails instead. Windows
// cannot build this obstacle; Wine runs the Linux system calls of the same
// process, so they are made directly. Built by start(); taken away by stop().
class ShortDisk {
public:
    bool start(unsigned long bytes) {
        if (!GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version")) return false;
        if (call(kGetLimit, kFileSizeLimit, reinterpret_cast<long>(&old_limit_)) != 0) return false;
        if (call(kSigaction, kSignalFileSize, reinterpret_cast<long>(&kIgnore),
                 reinterpret_cast<long>(&old_action_)) != 0)
            return false;
        const Limit limit = {bytes, old_limit_.maximum};
        limited_ = call(kSetLimit, kFileSizeLimit, reinterpret_cast<long>(&limit)) == 0;
        if (!limited_) call(kSigaction, kSignalFileSize, reinterpret_cast<long>(&old_action_), 0);
        return limited_;
    }
    void stop() {
        if (!limited_) return;
        call(kSetLimit, kFileSizeLimit, reinterpret_cast<long>(&old_limit_));
        call(kSigaction, kSignalFileSize, reinterpret_cast<long>(&old_action_), 0);
        limited_ = false;
    }

private:
    struct Limit {
        unsigned long current, maximum;
    };
    struct Action {
        void* handler;
        unsigned long mask, flags;
        void* restorer;
    };
    static constexpr long kSigaction = 67, kSetLimit = 75, kGetLimit = 191;  // i386 system call numbers
    static constexpr long kSignalFileSize = 25, kFileSizeLimit = 1;          // SIGXFSZ, RLIMIT_FSIZE
    static inline const Action kIgnore = {reinterpret_cast<void*>(1), 0, 0, nullptr};  // SIG_IGN

    static long call(long number, long first, long second, long third = 0) {
        long result;
        asm volatile("int $0x80" : "=a"(result) : "a"(number), "b"(first), "c"(second), "d"(third) : "memory");
        return result;
    }

    Action old_action_{};
    Limit old_limit_{};
    bool limited_ = false;
};

struct BlockedSave {
    const char* name;
    // Puts the obstacle in place and sets what takes it away after the kill;
    // false where the obstacle cannot be built.
    std::function<bool(const WorkingFolder&, std::function<void()>& undo)> block;
    std::optional<std::string> file_after;  // the settings file's bytes after the kill
    // A file of the obstacle's own that the save can neither move nor
    // remove, so it is left in the folder holding the line the kill wrote.
    const char* held_file = nullptr;
};

void PrintTo(const BlockedSave& blocked, std::ostream* out) { *out << blocked.name; }

const BlockedSave kBlockedSaves[] = {
    {"TheNewLineCannotBeCreated",
     [](const WorkingFolder& folder, std::function<void()>& undo) {
         undo = [&folder] { RemoveDirectoryA(folder.file(kNewFile).c_str()); };
         return CreateDirectoryA(folder.file(kNewFile).c_str(), nullptr) != 0;
     },
     kOldLine},
    {"TheDiskTakesOnlyPartOfTheLine",
     [](const WorkingFolder&, std::function<void()>& undo) {
         static ShortDisk disk;
         undo = [] { disk.stop(); };
         return disk.start(10);
     },
     kOldLine},
    {"TheSettingsFileIsReadOnly",
     [](const WorkingFolder& folder, std::function<void()>& undo) {
         undo = [&folder] { SetFileAttributesA(folder.file(kBugSettingsFile).c_str(), FILE_ATTRIBUTE_NORMAL); };
         return SetFileAttributesA(folder.file(kBugSettingsFile).c_str(), FILE_ATTRIBUTE_READONLY) != 0;
     },
     kOldLine},
    {"TheSettingsFileIsHeldOpenWithoutSharing",
     [](const WorkingFolder& folder, std::function<void()>& undo) {
         HANDLE held = CreateFileA(folder.file(kBugSettingsFile).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
         undo = [held] { CloseHandle(held); };
         return held != INVALID_HANDLE_VALUE;
     },
     kOldLine},
    // The new line is written whole, but it cannot take the settings file's
    // place: the new file is held open by someone who allows reading and
    // writing but not deleting or renaming. The one-step replace fails, so
    // the save moves the old file aside, fails again to put the new one in
    // its place, and puts the old file back.
    {"TheNewFileCannotTakeTheSettingsFilesPlace",
     [](const WorkingFolder& folder, std::function<void()>& undo) {
         HANDLE held = CreateFileA(folder.file(kNewFile).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
         undo = [held] { CloseHandle(held); };
         return held != INVALID_HANDLE_VALUE;
     },
     kOldLine, kNewFile.c_str()},
    {"TheSettingsFileIsAFolder",
     [](const WorkingFolder& folder, std::function<void()>&) {
         return DeleteFileA(folder.file(kBugSettingsFile).c_str()) &&
                CreateDirectoryA(folder.file(kBugSettingsFile).c_str(), nullptr);
     },
     std::nullopt},
};

class BlockedSettingsWrite : public testing::TestWithParam<BlockedSave> {};

TEST_P(BlockedSettingsWrite, KillStillCompletesAndTheOldFileSurvives) {
    const BlockedSave& blocked = GetParam();
    WorkingFolder folder;
    folder.write(kBugSettingsFile, kOldLine);
    CorvaneOnPanel corvane;
    corvane.gauge().start();
    corvane.click(raise(1));
    std::function<void()> undo = [] {};
    if (!blocked.block(folder, undo)) GTEST_SKIP() << "the obstacle cannot be built on this system";
    corvane.panel().log().clear();
    corvane.gauge().kill();
    undo();

    EXPECT_EQ(corvane.panel().log().lines(), kKillServices);
    EXPECT_FALSE(corvane.gauge().installed());
    EXPECT_EQ(corvane.gauge().mouse_areas(), nullptr);
    EXPECT_EQ(folder.read(kBugSettingsFile), blocked.file_after);
    // No file of the save's own is left behind (no old file moved aside);
    // only a held file stays, with the complete new line in it.
    for (const std::string& name : folder.names()) {
        const bool held = blocked.held_file && name == blocked.held_file;
        EXPECT_TRUE(name == kBugSettingsFile || held) << name << " is left in the folder";
    }
    if (blocked.held_file) {
        const auto held = folder.read(blocked.held_file);
        ASSERT_TRUE(held) << blocked.held_file << " is gone";
        EXPECT_TRUE(held->ends_with(" 0.000000 0.000000 0 0 0\r\n")) << *held;
    }
    // The gauge lives on: the next install reads the file that survived, or
    // without one keeps the bugs in memory.
    corvane.gauge().start();
    EXPECT_EQ(corvane.reference_bugs()[0], blocked.file_after ? 101 : 102);
}

INSTANTIATE_TEST_SUITE_P(Cases, BlockedSettingsWrite, testing::ValuesIn(kBlockedSaves),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bug_tests
