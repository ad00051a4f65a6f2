// The panelhost program run as a user runs it, on the Testbed fixture gauge.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "gauge_test_support.h"
#include "png_file.h"

using test_support::big_endian;
using test_support::read_file;

namespace {

// The command-line host on the Testbed: steps run in order, and the frame
// it writes is the panel as last drawn.
TEST(PanelhostProgram, RunsItsStepsInOrderAndWritesThePanel) {
    const std::string command = "\"" + test_support::dist_path("panelhost.exe") + "\" --zoom 2 \"" +
                                test_support::dist_path("fixtures/Testbed.gau") +
                                "\" --set 504=15 --updates 2 --click 75,75 --click 55,65 --probe 75,75"
                                " --png cli_frame.png 2>&1";
    // cmd.exe takes the outermost quotes off a command line that starts with one.
    FILE* pipe = _popen(("\"" + command + "\"").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    EXPECT_EQ(_pclose(pipe), 0) << output;
    EXPECT_EQ(output,
              "click Testbed 75,75: handler of row 5 called\n"
              "click Testbed 55,65: no registered area there\n"
              "probe Testbed 75,75: help id 777, cursor 2\n"
              "wrote cli_frame.png\n");
    const auto bytes = read_file("cli_frame.png");
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(big_endian(bytes, 16), 400u);
    EXPECT_EQ(big_endian(bytes, 20), 280u);
    std::remove("cli_frame.png");
}

}  // namespace
