/*
 * Reads the server's binary panel messages back as a browser would, and rebuilds the picture a
 * browser shows from them. The private Reader walks one message front to back, taking
 * little-endian integers, doubles and length-prefixed text, and throws once the message runs short
 * or has bytes left over. read_picture reads the header, the lines and the rectangles, then
 * inflates the pixels with stb_image's zlib decoder and checks they fill the rectangles exactly.
 * show then applies such a picture to a kept canvas and line list: a whole panel replaces both,
 * and an update is XORed into them.
 */
#include "picture_reader.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

// Debian's libstb-dev: its zlib reader, a decoder that shares no code with
// the writer the server compresses with.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

namespace serve_test {

namespace {

// Keeps only a reference to the message, so the string passed in must outlive the Reader; at_ is
// the next byte to read and never passes the end.
class Reader {
public:
    explicit Reader(const std::string& bytes) : bytes_(bytes) {}

    std::uint32_t u8() { return static_cast<unsigned char>(take(1)[0]); }
    // Little-endian: bytes 0x34 0x12 give 0x1234; the low byte is read in its own statement
    // because the order of two reads inside one expression is unspecified.
    std::uint32_t u16() {
        const std::uint32_t low = u8();
        return low | u8() << 8;
    }
    std::uint32_t u32() {
        const std::uint32_t low = u16();
        return low | u16() << 16;
    }
    // Joins two little-endian 32-bit halves into 64 bits and copies that bit pattern into a double
    // unchanged.
    double f64() {
        const std::uint64_t low = u32();
        const std::uint64_t bits = low | static_cast<std::uint64_t>(u32()) << 32;
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // A 16-bit byte count followed by that many bytes.
    std::string text() { return take(u16()); }
    std::string take(std::size_t count) {
        // Compared as remaining bytes, not at_ + count, so a huge count cannot wrap; at_ never
        // exceeds the size, so the subtraction stays non-negative.
        if (bytes_.size() - at_ < count)
            throw std::runtime_error("the message ends at byte " + std::to_string(bytes_.size()) + ", " +
                                     std::to_string(count) + " more wanted at byte " + std::to_string(at_));
        std::string part = bytes_.substr(at_, count);
        at_ += count;
        return part;
    }
    // Called last, so a message with trailing bytes is refused even when everything before it read
    // well.
    void finish() const {
        if (at_ != bytes_.size())
            throw std::runtime_error(std::to_string(bytes_.size() - at_) + " bytes left after the message");
    }

private:
    const std::string& bytes_;
    std::size_t at_ = 0;
};

// The decoder returns a malloc'd buffer and its length, or null when the data is not zlib; the
// bytes are copied out and the buffer freed.
std::string inflate(const std::string& compressed) {
    int length = 0;
    char* bytes = stbi_zlib_decode_malloc(compressed.data(), static_cast<int>(compressed.size()), &length);
    if (!bytes) throw std::runtime_error("the pixels are not in the zlib format");
    std::string pixels(bytes, static_cast<std::size_t>(length));
    std::free(bytes);
    return pixels;
}

}  // namespace

// The reads follow the wire order exactly, so reordering any line here misreads every field after
// it.
ReadPicture read_picture(const std::string& bytes) {
    Reader reader(bytes);
    ReadPicture picture;
    picture.kind = static_cast<int>(reader.u8());
    if (reader.u8() != 0) throw std::runtime_error("the byte after the kind is not 0");
    picture.rate_hz = static_cast<int>(reader.u16());
    picture.cycle = static_cast<long>(reader.u32());
    picture.made_ms = reader.f64();
    picture.width = static_cast<int>(reader.u16());
    picture.height = static_cast<int>(reader.u16());
    picture.line_count = static_cast<int>(reader.u16());
    for (std::uint32_t n = reader.u16(); n > 0; --n) {
        const int index = static_cast<int>(reader.u16());
        picture.lines.emplace_back(index, reader.text());
    }
    // Counts pixels across all rectangles: 2x3 and 4x1 make 10 pixels, so the pixels must inflate
    // to 30 bytes.
    std::size_t area = 0;
    for (std::uint32_t n = reader.u16(); n > 0; --n) {
        host::CanvasRect rect;
        rect.x = static_cast<int>(reader.u16());
        rect.y = static_cast<int>(reader.u16());
        rect.width = static_cast<int>(reader.u16());
        rect.height = static_cast<int>(reader.u16());
        area += static_cast<std::size_t>(rect.width) * rect.height;
        picture.rects.push_back(rect);
    }
    picture.pixels = inflate(reader.take(reader.u32()));
    // Leftover bytes are reported before the pixel count is checked.
    reader.finish();
    if (picture.pixels.size() != area * 3)
        throw std::runtime_error(std::to_string(picture.pixels.size()) + " bytes of pixels for rectangles of " +
                                 std::to_string(area) + " pixels");
    return picture;
}

ReadHover read_hover(const std::string& bytes) {
    Reader reader(bytes);
    ReadHover hover;
    hover.kind = static_cast<int>(reader.u8());
    if (reader.u8() != 0) throw std::runtime_error("the byte after the kind is not 0");
    // Read through int16_t, so 0xFFFF arrives as -1.
    hover.cursor = static_cast<std::int16_t>(reader.u16());
    hover.help_id = reader.u32();
    hover.help = reader.text();
    reader.finish();
    return hover;
}

void show(const ReadPicture& picture, host::Canvas& shown, std::vector<std::string>& lines) {
    // Only kind 2 counts as a whole panel; every other kind is handled as an update.
    const bool whole = picture.kind == 2;
    if (whole) {
        shown.reset(picture.width, picture.height);
        lines.clear();
    } else if (shown.width() != picture.width || shown.height() != picture.height) {
        throw std::runtime_error("an update of another size than the picture shown");
    }
    // Walks the pixels in rectangle order, row by row within each rectangle, three bytes a pixel,
    // matching the order read_picture counted.
    std::size_t at = 0;
    for (const host::CanvasRect& rect : picture.rects) {
        // A rectangle that reaches past the canvas changes under intersection, so it is refused
        // before any row is touched.
        if (host::intersection(rect, {0, 0, shown.width(), shown.height()}) != rect)
            throw std::runtime_error("a rectangle outside the panel");
        for (int y = rect.y; y < rect.y + rect.height; ++y) {
            host::Rgb* row = shown.row(y);
            for (int x = rect.x; x < rect.x + rect.width; ++x, at += 3) {
                const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(picture.pixels[at + i]); };
                if (whole) {
                    row[x] = {byte(0), byte(1), byte(2)};
                } else {
                    // An update carries differences: a shown red of 0x80 XORed with 0x81 becomes
                    // 0x01.
                    row[x].r ^= byte(0);
                    row[x].g ^= byte(1);
                    row[x].b ^= byte(2);
                }
            }
        }
    }
    // Resizing keeps the lines already shown and drops those past the new count; only the lines
    // sent are replaced.
    lines.resize(static_cast<std::size_t>(picture.line_count));
    for (const auto& [index, text] : picture.lines) {
        if (index < 0 || index >= picture.line_count) throw std::runtime_error("a line past the line count");
        lines[static_cast<std::size_t>(index)] = text;
    }
}

}  // namespace serve_test
