// The panelhost program as a user runs it: its command table, the draw
// command whose options become script steps, and one panel for both.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gauge_test_support.h"
#include "panelhost_process.h"

namespace {

using test_support::dist_path;

using testbench::read_bytes;

struct Outcome {
    int exit_code;
    std::string output;  // standard output and error together
};

Outcome panelhost(const std::string& arguments) {
    const testbench::ProgramRun run = testbench::run_panelhost(arguments);
    return {run.exit_code, run.output};
}

std::vector<unsigned char> read_file(const std::string& path) {
    const std::string bytes = read_bytes(path);
    return {bytes.begin(), bytes.end()};
}

std::uint32_t big_endian(const std::vector<unsigned char>& bytes, std::size_t at) {
    return (bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3];
}

const std::string kTestbed = "\"" + dist_path("fixtures/Testbed.gau") + "\"";

// Steps run in the order given; what clicks and probes find is told; a
// click where no area is stops the run with the argument that asked for it.
TEST(PanelhostProgram, DrawRunsItsStepsInOrderAndTellsWhatTheyFound) {
    struct Case {
        std::string arguments;
        int exit_code;
        std::string output;
    };
    const Case cases[] = {
        {"--zoom 2 " + kTestbed + " --set 61=15 --updates 2 --click 75,75 --probe 75,75 --png cli_frame.png", 0,
         "click Testbed 75,75: handler of row 5 called\n"
         "probe Testbed 75,75: help id 777, cursor 2\n"
         "wrote cli_frame.png\n"},
        // Without GAUGE, the first gauge of the command line, also one named after the option.
        {"--click 75,75 --probe 75,75 " + kTestbed, 0,
         "click Testbed 75,75: handler of row 5 called\n"
         "probe Testbed 75,75: help id 777, cursor 2\n"},
        {"draw " + kTestbed + " --click Testbed:55,65 --png cli_unwritten.png", 1,
         "panelhost: --click Testbed:55,65: click: Testbed has no click area at (55, 65)\n"},
        {kTestbed + " --updates 0", 1,
         "panelhost: --updates 0: update: the number of updates 0 is out of range (1 to 1000000)\n"},
        {kTestbed + " --set 504", 1, "panelhost: --set 504: expected '=' in \"504\"\n"},
        {kTestbed + " --zoom 0", 1, "panelhost: --zoom: \"0\" is not a whole number from 1 on\n"},
        {kTestbed + " --frobnicate", 1,
         "panelhost: draw: unknown option \"--frobnicate\" (panelhost --help lists them)\n"},
        {"draw --updates 1", 1, "panelhost: draw: no gauge module is named (panelhost --help)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Outcome outcome = panelhost(c.arguments);
        EXPECT_EQ(outcome.exit_code, c.exit_code);
        EXPECT_EQ(outcome.output, c.output);
    }
    const auto bytes = read_file("cli_frame.png");
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(big_endian(bytes, 16), 400u) << "the Testbed's 200 x 140 pixels at zoom 2";
    EXPECT_EQ(big_endian(bytes, 20), 280u);
    EXPECT_TRUE(read_file("cli_unwritten.png").empty()) << "a failed step leaves the later ones undone";
    std::remove("cli_frame.png");
}

// The options of the draw command are script steps: the same gauges, values,
// clicks and cycles given as options and as a script give the same panel.
TEST(PanelhostProgram, DrawOptionsAndTheSameScriptWriteTheSamePanel) {
    const std::string corvane = dist_path("Corvane.gau");
    const std::string brisolt = dist_path("Brisolt.gau");
    std::remove(gauge::kBugSettingsFile);
    const Outcome drawn = panelhost("--zoom 2 \"" + corvane + "\" \"" + brisolt + "\"@400,20" +
                                    " --set 61=250 --set 64=9216 --named 737_ET=3 --set 136=14418 --set 791=18000"
                                    " --updates 30 --click Corvane:178,5 --updates 5 --png from_options.png");
    ASSERT_EQ(drawn.exit_code, 0) << drawn.output;

    std::remove(gauge::kBugSettingsFile);
    {
        std::ofstream script("same_panel.flight");
        script << "place " << corvane << ":Corvane zoom 2\n"
               << "place " << brisolt << ":Brisolt at 400 20 zoom 2\n"
               << "set airspeed 250 mach 0.45 var:737_ET 3 136 14418 fuel 18000\n"
               << "update 30\n"
               << "click Corvane 178 5\n"
               << "update 5\n"
               << "png from_script.png\n";
    }
    const Outcome scripted = panelhost("run same_panel.flight --quiet");
    ASSERT_EQ(scripted.exit_code, 0) << scripted.output;

    const auto from_options = read_file("from_options.png");
    const auto from_script = read_file("from_script.png");
    ASSERT_GT(from_options.size(), 24u);
    EXPECT_EQ(big_endian(from_options, 16), 400u + 178u * 2) << "Brisolt at x 400, twice its 178 pixels";
    EXPECT_TRUE(from_options == from_script) << "the two PNG files differ";
    std::remove(gauge::kBugSettingsFile);
}

// The largest picture the host draws is 8192 pixels each way: a panel
// exactly that wide or high is drawn (one pixel more is refused:
// command_line_errors_test.cpp).
TEST(PanelhostProgram, APanelOf8192PixelsIsDrawn) {
    struct Case {
        std::string corner;
        std::uint32_t width;
        std::uint32_t height;
    };
    const Case cases[] = {{"8011,0", 8192, 181}, {"0,8011", 181, 8192}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.corner);
        const Outcome drawn = panelhost("Corvane.gau@" + c.corner + " --png largest.png");
        EXPECT_EQ(drawn.exit_code, 0);
        EXPECT_EQ(drawn.output, "wrote largest.png\n");
        const auto bytes = read_file("largest.png");
        ASSERT_GT(bytes.size(), 24u);
        EXPECT_EQ(big_endian(bytes, 16), c.width);
        EXPECT_EQ(big_endian(bytes, 20), c.height);
        std::remove("largest.png");
    }
}

TEST(PanelhostProgram, HelpListsEveryCommandOfTheTableWithItsOptions) {
    const Outcome help = panelhost("--help");
    EXPECT_EQ(help.exit_code, 0);
    for (const char* expected : {"panelhost draw [--zoom N]", "panelhost run SCRIPT", "panelhost window [SCRIPT]",
                                 "--frames DIR", "--close-after SECONDS", "--png PATH", "--probe [GAUGE:]X,Y"})
        EXPECT_NE(help.output.find(expected), std::string::npos) << expected;
    const Outcome bare = panelhost("");
    EXPECT_EQ(bare.exit_code, 2);
    EXPECT_EQ(bare.output, help.output) << "with no arguments the help goes to the error stream";
}

}  // namespace
