// Frames written as PNG files.
#include <cstdio>
#include <vector>

#include "png_file.h"
#include "png_writer.h"
#include "testbed.h"

namespace {

using namespace testbed;
using test_support::big_endian;
using test_support::read_file;

TEST(Png, FrameIsWrittenAsAnRgbPngOfItsSizeAtOneToOneAndZoomed) {
    TestbedGauge testbed;
    testbed.cycles(1);
    for (int zoom : {1, 2}) {
        const std::string path = "png_writer_frame_" + std::to_string(zoom) + ".png";
        host::write_png(test_support::render_gauge(testbed.gauge(), zoom), path);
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
