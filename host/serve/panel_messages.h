// The messages between the panel server and a browser on the panel's
// WebSocket.
//
// The server sends binary messages, every number little-endian:
//
//   picture  u8 kind: 1 an update, 2 the whole panel
//            u8 0, u16 the update rate (Hz)
//            u32 the update cycles run so far
//            f64 when the picture was made, milliseconds since 1970 (UTC)
//            u16 panel width, u16 panel height (pixels)
//            u16 lines in all, u16 lines sent; each sent line: u16 its
//                index, u16 its length, its UTF-8 bytes (a whole panel
//                sends every line, an update those that changed)
//            u16 rectangles; each: u16 x, y, width, height
//            u32 length, then the rectangles' pixels compressed in the zlib
//                format: rows of red, green, blue bytes, rectangle after
//                rectangle. In a whole panel these are the pixels; in an
//                update each byte is the new one XOR the one the browser
//                shows there (0 where a pixel stayed), taken rectangle after
//                rectangle, so an overlapping part is sent once.
//   hover    u8 kind 3, u8 0, s16 the cursor number under the pointer (-1
//            where no area is), u32 the help id there (0: none), u16
//            length, the help text's UTF-8 bytes
//
// A browser sends text messages, each a command and whole numbers apart by
// one space, at panel pixels:
//
//   down X Y    the button pressed (a finger put down) at X, Y
//   up          released
//   move X Y    the pointer moved there; "move -1 -1" when it left
//   resync      send the whole panel next (the browser fell behind)
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "canvas.h"

namespace host {

enum class PictureKind : std::uint8_t { kUpdate = 1, kWhole = 2 };
constexpr std::uint8_t kHoverMessage = 3;

struct PictureHeading {
    PictureKind kind = PictureKind::kUpdate;
    int rate_hz = 0;
    long cycle = 0;
    double made_ms = 0;
};

// The lines a picture message carries: (index, text).
using SentLines = std::vector<std::pair<int, std::string>>;

// A picture message. For an update, `shown` is what the browsers show
// before it; each rectangle's pixels of `now` are sent XOR those of
// `shown`, which is then made equal to `now` there. For a whole panel,
// `shown` is not read and `rects` is the whole of `now`.
std::string picture_message(const PictureHeading& heading, const Canvas& now, Canvas* shown,
                            const std::vector<CanvasRect>& rects, int line_count, const SentLines& lines);

std::string hover_message(int cursor, std::uint32_t help_id, const std::string& help);

struct BrowserCommand {
    enum Kind { kDown, kUp, kMove, kResync } kind;
    int x = 0;
    int y = 0;
};

// A browser's text message read; nothing for one that means nothing (the
// connection is then closed).
std::optional<BrowserCommand> read_browser_command(std::string_view text);

}  // namespace host
