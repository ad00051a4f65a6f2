// Frames written as PNG files.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "host_error.h"
#include "png_writer.h"
#include "test_files.h"

namespace {

// The 32-bit big-endian number at byte `at` (PNG's own byte order).
std::uint32_t big_endian(const std::string& bytes, std::size_t at) {
    // Each byte passes through unsigned char first, so bytes of 0x80 and above do not sign-extend
    // into the high bits of the result.
    const auto byte = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i]));
    };
    return (byte(0) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3);
}

// A PNG file begins with an 8-byte signature, followed by the IHDR chunk's length at byte 8 and
// its type at 12. Width sits at 16, height at 20, bit depth at 24 and colour type at 25. The
// 33-byte minimum is the signature plus the whole IHDR chunk.
TEST(Png, FrameIsWrittenAsAnRgbPngOfItsSizeAtOneToOneAndZoomed) {
    for (int zoom : {1, 2}) {
        const std::string path = "png_writer_frame_" + std::to_string(zoom) + ".png";
        host::write_png(host::Canvas(200 * zoom, 140 * zoom, {52, 56, 60}), path);
        const std::string bytes = testbench::read_bytes(path);
        ASSERT_GT(bytes.size(), 33u);
        EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        EXPECT_EQ(bytes.substr(12, 4), "IHDR");
        EXPECT_EQ(big_endian(bytes, 16), 200u * zoom);
        EXPECT_EQ(big_endian(bytes, 20), 140u * zoom);
        EXPECT_EQ(bytes[24], 8) << "8 bits per channel";
        EXPECT_EQ(bytes[25], 2) << "RGB";
        // The file is removed so that later runs start without it.
        std::remove(path.c_str());
    }
}

// An empty canvas and a path into a folder that does not exist must both throw HostError.
TEST(Png, WritingNothingOrToAMissingFolderIsAnError) {
    EXPECT_THROW(host::write_png(host::Canvas(), "empty.png"), host::HostError);
    EXPECT_THROW(host::write_png(host::Canvas(2, 2), "no/such/folder/frame.png"), host::HostError);
}

}  // namespace
