// Frames written as PNG files.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "png_writer.h"
#include "testbed.h"

namespace {

using namespace testbed;

std::vector<unsigned char> read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::uint32_t big_endian(const std::vector<unsigned char>& bytes, std::size_t at) {
    return (bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3];
}

TEST(Png, FrameIsWrittenAsAnRgbPngOfItsSizeAtOneToOneAndZoomed) {
    TestbedGauge testbed;
    testbed.cycles(1);
    for (int zoom : {1, 2}) {
        const std::string path = "host_tests_frame_" + std::to_string(zoom) + ".png";
        host::write_png(host::render_gauge(testbed.gauge(), zoom), path);
        const auto bytes = read_file(path);
        ASSERT_GT(bytes.size(), 33u);
        const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), bytes.begin()));
        EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "IHDR");
        EXPECT_EQ(big_endian(bytes, 16), 200u * zoom);
        EXPECT_EQ(big_endian(bytes, 20), 140u * zoom);
        EXPECT_EQ(bytes[24], 8) << "8 bits per channel";
        EXPECT_EQ(bytes[25], 2) << "RGB";
        std::remove(path.c_str());
    }
}

TEST(Png, WritingNothingOrToAMissingFolderIsAnError) {
    EXPECT_THROW(host::write_png(host::Canvas(), "empty.png"), host::HostError);
    EXPECT_THROW(host::write_png(host::Canvas(2, 2), "no/such/folder/frame.png"), host::HostError);
}

}  // namespace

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
