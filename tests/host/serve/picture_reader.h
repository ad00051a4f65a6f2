// The server's binary messages read back as a browser reads them (the
// format in panel_messages.h), and a browser's picture kept from them: a
// whole panel replaces it, an update's bytes are XORed into it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "canvas.h"

namespace serve_test {

struct ReadPicture {
    int kind = 0;
    int rate_hz = 0;
    long cycle = 0;
    double made_ms = 0;
    int width = 0;
    int height = 0;
    int line_count = 0;
    std::vector<std::pair<int, std::string>> lines;
    std::vector<host::CanvasRect> rects;
    std::string pixels;  // inflated: red, green, blue bytes, rectangle after rectangle
};

// The picture message `bytes`; throws std::runtime_error for one cut short,
// with bytes left over, whose pixels do not inflate, or whose pixels are not
// as many as its rectangles hold.
ReadPicture read_picture(const std::string& bytes);

struct ReadHover {
    int kind = 0;
    int cursor = 0;
    std::uint32_t help_id = 0;
    std::string help;
};

ReadHover read_hover(const std::string& bytes);

// What a browser shows after `picture`: a whole panel is taken as it is, an
// update's bytes are XORed into `shown` (which must be of its size);
// `lines` the same with the lines sent.
void show(const ReadPicture& picture, host::Canvas& shown, std::vector<std::string>& lines);

}  // namespace serve_test
