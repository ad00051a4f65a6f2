// Which names the host takes for a Windows device, and the other paths it
// refuses before opening anything: a name Windows reads as a device must
// never reach the system's calls, and an ordinary name that merely looks
// like one must not be refused.
#include <gtest/gtest.h>

#include <string>

#include "user_path.h"

namespace {

using host::PathKind;

TEST(UserPath, DeviceNamesInAnyCaseWithAnyExtensionAndTrailingDotsOrSpaces) {
    struct Row {
        const char* name;
        const char* device;  // "" for a name that is none
    };
    const Row rows[] = {
        {"CON", "CON"}, {"prn", "PRN"}, {"Aux", "AUX"}, {"nul", "NUL"},
        {"COM1", "COM1"}, {"com9", "COM9"}, {"LPT1", "LPT1"}, {"lpt9", "LPT9"},
        {"com1.txt", "COM1"}, {"aux.flight", "AUX"}, {"nul.tar.gz", "NUL"},
        {"CON.", "CON"}, {"nul...", "NUL"}, {"aux   ", "AUX"}, {"nul .png", "NUL"}, {"com1 . .", "COM1"},
        {"nul:", "NUL"}, {"LPT3:x", "LPT3"},
        // Names that only look like one.
        {"console.txt", ""}, {"auxiliary", ""}, {"nullify.png", ""}, {"com", ""}, {"COM0", ""}, {"COM10", ""},
        {"LPT", ""}, {"lpt0.txt", ""}, {"xcon", ""}, {" nul", ""}, {"con-1.txt", ""}, {"prn_", ""}, {"", ""},
        {".nul", ""}, {"null", ""},
    };
    for (const auto& row : rows) EXPECT_EQ(host::device_name(row.name), row.device) << '"' << row.name << '"';
}

TEST(UserPath, ADeviceNameAnywhereInThePathIsRefusedAndNamed) {
    struct Row {
        std::string path;
        PathKind kind;
        std::string problem;  // "" when the path is fine
    };
    const std::string refused_file = " is a Windows device name, not a file";
    const std::string refused_folder = " is a Windows device name, not a folder";
    const Row rows[] = {
        {"com1.txt", PathKind::kFile, "'COM1'" + refused_file},
        {"frames/aux", PathKind::kFolder, "'AUX'" + refused_folder},
        {"aux/x.png", PathKind::kFile, "'AUX'" + refused_folder},
        {"C:\\work\\CON.\\x.png", PathKind::kFile, "'CON'" + refused_folder},
        {"Z:/home/lpt2.log", PathKind::kFile, "'LPT2'" + refused_file},
        {"./nul.flight", PathKind::kFile, "'NUL'" + refused_file},
        // Devices named on purpose, and ordinary names.
        {"\\\\.\\NUL", PathKind::kFile, ""},
        {"/dev/full", PathKind::kFile, ""},
        {"Z:\\dev\\full", PathKind::kFile, ""},
        {"C:\\console\\auxiliary.png", PathKind::kFile, ""},
        {"vol \xC3\xA9\xE6\x97\xA5\xE6\x9C\xAC.flight", PathKind::kFile, ""},
        {"", PathKind::kFile, "the name is empty"},
        {"caf\xE9.flight", PathKind::kFile, "the name is not UTF-8 text"},
    };
    for (const auto& row : rows) EXPECT_EQ(host::path_problem(row.path, row.kind), row.problem) << row.path;
}

TEST(UserPath, ANameOrPathTooLongForWindowsIsRefusedWithItsLength) {
    const std::string name(256, 'n');
    EXPECT_EQ(host::path_problem("frames/" + name + "/x.png", PathKind::kFile),
              "the name \"" + name + "\" in it is 256 characters long; a file or folder name takes at most 255");
    // A name's length counts UTF-16 units: 255 of them in 510 bytes is fine.
    std::string accents;
    for (int i = 0; i < 255; ++i) accents += "\xC3\xA9";
    EXPECT_EQ(host::path_problem(accents, PathKind::kFile), "");

    std::string deep;
    for (int i = 0; i < 130; ++i) deep += std::string(250, 'd') + "/";
    const std::string problem = host::path_problem(deep + "x.png", PathKind::kFile);
    EXPECT_NE(problem.find("characters long as a full path; the host takes paths up to 32000"), std::string::npos)
        << problem;
    // Long but within the limit: 300 characters and more are fine.
    EXPECT_EQ(host::path_problem(std::string(200, 'a') + "/" + std::string(200, 'b') + "/x.png", PathKind::kFile), "");
}

TEST(UserPath, CheckedPathsNameWhatAndThePathWhole) {
    const std::string folder(120, 'f');
    try {
        host::check_user_path("--status", folder + "/" + folder + "/com1.txt", PathKind::kFile);
        FAIL() << "not refused";
    } catch (const std::exception& error) {
        EXPECT_EQ(std::string(error.what()),
                  "--status: " + folder + "/" + folder + "/com1.txt: 'COM1' is a Windows device name, not a file");
    }
}

}  // namespace
