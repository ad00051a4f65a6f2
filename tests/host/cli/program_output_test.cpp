// What panelhost prints, as a script that calls it reads it: lines end in
// LF alone when the output is a file or a pipe (not CR LF), progress comes
// as a line at each quarter instead of a bar redrawn with carriage returns,
// and --log says which module file was loaded.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "panelhost_process.h"

namespace {

using testbench::read_bytes;
using testbench::run_panelhost;
using testbench::write_bytes;

const char kFlight[] =
    "place Corvane.gau:Corvane\n"
    "record every 10\n"
    "update 40\n"
    "probe Corvane 178 5\n";

TEST(ProgramOutput, AFileGetsLinesEndedByLineFeedsAndAProgressLineEachQuarter) {
    write_bytes("output.flight", kFlight);
    CreateDirectoryA("output-frames", nullptr);
    const auto run = run_panelhost("run output.flight --frames output-frames");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.output,
              "25%  10/40 updates\n"
              "50%  20/40 updates\n"
              "75%  30/40 updates\n"
              "100%  40/40 updates\n"
              "probe Corvane 178,5: help id 0, cursor 1\n"
              "output.flight: 40 updates, 5 frames in output-frames\n");
    for (int frame = 1; frame <= 5; ++frame) {
        const std::string name = "output-frames\\frame-000" + std::to_string(frame) + ".png";
        EXPECT_EQ(read_bytes(name).substr(1, 3), "PNG") << name;
        DeleteFileA(name.c_str());
    }
    RemoveDirectoryA("output-frames");
    DeleteFileA("output.flight");

    for (const char* arguments : {"--help", "draw --frobnicate"}) {
        SCOPED_TRACE(arguments);
        const auto other = run_panelhost(arguments);
        EXPECT_EQ(other.output.find('\r'), std::string::npos) << "a carriage return in the output";
        EXPECT_GT(other.output.find('\n'), 0u);
    }
}

// A module path with a folder part, or a file present in the current
// folder, means that file; a file name alone otherwise means the module
// beside panelhost.exe. --log names the file loaded.
TEST(ProgramOutput, TheLogNamesTheModuleFileThatWasLoaded) {
    const std::string here = testbench::current_folder();
    std::string dist = test_support::dist_path("");
    for (char& c : dist)
        if (c == '/') c = '\\';
    // The copies made here go at the end, whatever happens: a Corvane.gau
    // left in the working folder would be the one the other tests load.
    struct RemoveCopies {
        ~RemoveCopies() {
            for (const char* file : {"Corvane.gau", "truncated-here.flight", "modules-here\\Corvane.gau"})
                DeleteFileA(file);
            RemoveDirectoryA("modules-here");
        }
    } remove_copies;
    CreateDirectoryA("modules-here", nullptr);
    ASSERT_TRUE(CopyFileA(test_support::dist_path("Corvane.gau").c_str(), "modules-here\\Corvane.gau", FALSE));
    struct Case {
        std::string arguments;
        std::string loaded;
    };
    const Case cases[] = {
        {"Corvane.gau --log", dist + "Corvane.gau"},
        {"modules-here/Corvane.gau --log", here + "\\modules-here\\Corvane.gau"},
        {"./modules-here/Corvane.gau --log", here + "\\modules-here\\Corvane.gau"},
        {"Corvane.gau --modules modules-here --log", here + "\\modules-here\\Corvane.gau"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const auto run = run_panelhost(c.arguments);
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(run.output.substr(0, run.output.find('\n') + 1), "gauge Corvane from " + c.loaded + "\n");
    }

    // A copy in the current folder is the one meant by its name alone, on
    // the command line and in a script.
    ASSERT_TRUE(CopyFileA(test_support::dist_path("Corvane.gau").c_str(), "Corvane.gau", FALSE));
    const auto here_run = run_panelhost("Corvane.gau --log");
    EXPECT_EQ(here_run.output.substr(0, here_run.output.find('\n') + 1),
              "gauge Corvane from " + here + "\\Corvane.gau\n");
    write_bytes("truncated-here.flight", "place Corvane.gau:Corvane\nupdate 1\n");
    write_bytes("Corvane.gau", read_bytes("Corvane.gau").substr(0, 1000));
    const auto script_run = run_panelhost("run truncated-here.flight");
    EXPECT_EQ(script_run.exit_code, 1);
    EXPECT_EQ(script_run.output, "panelhost: truncated-here.flight:1: " + here +
                                     "\\Corvane.gau: cannot load the module: the file is cut short: it holds 1000 "
                                     "bytes, its headers describe " +
                                     std::to_string(read_bytes(test_support::dist_path("Corvane.gau")).size()) + "\n");
}

}  // namespace
