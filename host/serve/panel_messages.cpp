/*
 * Encodes the server's binary messages and decodes a browser's text commands. MessageWriter
 * appends numbers low byte first, so u32 0x01020304 becomes bytes 04 03 02 01. picture_message and
 * hover_message write their fields in the order the header lists them. An update also brings
 * `shown` level with `now` inside each rectangle as it is written.
 */
#include "panel_messages.h"

#include <cstring>

#include "host_error.h"
#include "png_writer.h"

namespace host {

namespace {

class MessageWriter {
public:
    void u8(std::uint32_t value) { bytes_.push_back(static_cast<char>(value & 0xff)); }
    void u16(std::uint32_t value) {
        u8(value);
        u8(value >> 8);
    }
    void u32(std::uint32_t value) {
        u16(value & 0xffff);
        u16(value >> 16);
    }
    void f64(double value) {
        std::uint64_t bits;
        // The double's bit pattern is copied and written low word first, matching the byte order
        // of every other number.
        std::memcpy(&bits, &value, sizeof bits);
        u32(static_cast<std::uint32_t>(bits));
        u32(static_cast<std::uint32_t>(bits >> 32));
    }
    void text(const std::string& text) {
        // A text's length is a u16, so callers pass texts through fitting first.
        u16(static_cast<std::uint32_t>(text.size()));
        bytes_ += text;
    }
    void bytes(const std::string& more) { bytes_ += more; }
    std::string take() { return std::move(bytes_); }

private:
    std::string bytes_;
};

// A line longer than a u16 can count is cut (no line of the panel's comes near it).
std::string fitting(const std::string& line) { return line.size() > 0xffff ? line.substr(0, 0xffff) : line; }

}  // namespace

std::string picture_message(const PictureHeading& heading, const Canvas& now, Canvas* shown,
                            const std::vector<CanvasRect>& rects, int line_count, const SentLines& lines) {
    const bool update = heading.kind == PictureKind::kUpdate;
    // An update XORs against `shown` pixel by pixel, so `shown` must exist and match `now`'s size;
    // a whole panel needs neither.
    if (update && (!shown || shown->width() != now.width() || shown->height() != now.height()))
        throw HostError("an update needs the picture the browsers show, of the same size");
    MessageWriter message;
    message.u8(static_cast<std::uint8_t>(heading.kind));
    message.u8(0);
    message.u16(static_cast<std::uint32_t>(heading.rate_hz));
    message.u32(static_cast<std::uint32_t>(heading.cycle));
    message.f64(heading.made_ms);
    message.u16(static_cast<std::uint32_t>(now.width()));
    message.u16(static_cast<std::uint32_t>(now.height()));
    message.u16(static_cast<std::uint32_t>(line_count));
    message.u16(static_cast<std::uint32_t>(lines.size()));
    for (const auto& [index, line] : lines) {
        message.u16(static_cast<std::uint32_t>(index));
        message.text(fitting(line));
    }
    std::vector<unsigned char> pixels;
    message.u16(static_cast<std::uint32_t>(rects.size()));
    for (const CanvasRect& rect : rects) {
        const CanvasRect inside = intersection(rect, {0, 0, now.width(), now.height()});
        // A rectangle must lie wholly inside the panel; one reaching past it would read rows and
        // pixels that do not exist.
        if (inside != rect) throw HostError("a rectangle sent must lie inside the panel");
        message.u16(static_cast<std::uint32_t>(rect.x));
        message.u16(static_cast<std::uint32_t>(rect.y));
        message.u16(static_cast<std::uint32_t>(rect.width));
        message.u16(static_cast<std::uint32_t>(rect.height));
        for (int y = rect.y; y < rect.y + rect.height; ++y) {
            const Rgb* source = now.row(y) + rect.x;
            Rgb* before = update ? shown->row(y) + rect.x : nullptr;
            for (int x = 0; x < rect.width; ++x) {
                const Rgb pixel = source[x];
                if (update) {
                    pixels.push_back(static_cast<unsigned char>(pixel.r ^ before[x].r));
                    pixels.push_back(static_cast<unsigned char>(pixel.g ^ before[x].g));
                    pixels.push_back(static_cast<unsigned char>(pixel.b ^ before[x].b));
                    // Storing the new pixel in `shown` at once means a later overlapping rectangle
                    // XORs against it, so the repeated part comes out as zeros. For example, red
                    // 200 over a shown 90 sends 200^90 once, then 0.
                    before[x] = pixel;
                } else {
                    pixels.push_back(pixel.r);
                    pixels.push_back(pixel.g);
                    pixels.push_back(pixel.b);
                }
            }
        }
    }
    // Every rectangle's bytes are compressed together as one block, with its length written before
    // it.
    const std::string compressed = zlib_bytes(pixels.data(), pixels.size());
    message.u32(static_cast<std::uint32_t>(compressed.size()));
    message.bytes(compressed);
    return message.take();
}

std::string hover_message(int cursor, std::uint32_t help_id, const std::string& help) {
    MessageWriter message;
    message.u8(kHoverMessage);
    message.u8(0);
    // The cursor is cut to 16 bits as two's complement, so -1 goes out as 0xffff.
    message.u16(static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(cursor))));
    message.u32(help_id);
    message.text(fitting(help));
    return message.take();
}

namespace {

// A whole number of at most six digits, with an optional minus sign.
std::optional<int> read_coordinate(std::string_view text) {
    bool negative = false;
    if (!text.empty() && text[0] == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    // At most six digits keeps the value under a million, well inside an int; an empty word or a
    // lone minus sign is refused.
    if (text.empty() || text.size() > 6) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

}  // namespace

std::optional<BrowserCommand> read_browser_command(std::string_view text) {
    std::vector<std::string_view> words;
    // Words are split at single spaces. Two spaces in a row give an empty word, which no command
    // accepts, so such text is refused, as is empty text.
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        words.push_back(text.substr(0, space));
        if (space == std::string_view::npos) break;
        text.remove_prefix(space + 1);
        if (text.empty()) return std::nullopt;  // a trailing space
    }
    if (words.size() == 1 && words[0] == "up") return BrowserCommand{BrowserCommand::kUp};
    if (words.size() == 1 && words[0] == "resync") return BrowserCommand{BrowserCommand::kResync};
    if (words.size() == 3 && (words[0] == "down" || words[0] == "move")) {
        const auto x = read_coordinate(words[1]);
        const auto y = read_coordinate(words[2]);
        if (!x || !y) return std::nullopt;
        return BrowserCommand{words[0] == "down" ? BrowserCommand::kDown : BrowserCommand::kMove, *x, *y};
    }
    return std::nullopt;
}

}  // namespace host
