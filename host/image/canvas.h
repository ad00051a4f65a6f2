// A picture the host draws into: the gauge or panel as a person would see
// it, 8 bits per colour channel, row 0 at the top.
#pragma once

#include <string>
#include <vector>

#include "bitmap.h"

namespace host {

// The largest picture the host draws, a side in pixels: a panel, and a
// gauge at its zoom, must fit in kLargestPicture x kLargestPicture (at 3
// bytes a pixel, 192 MiB, which a 32-bit process can still hold twice
// together with the PNG file made from it).
constexpr int kLargestPicture = 8192;

// Throws HostError, naming `what` and the limit, for a picture larger than
// the host draws.
void check_picture_size(long long width, long long height, const std::string& what);

// A rectangle of canvas pixels; empty when either side is 0 or less.
struct CanvasRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    bool operator==(const CanvasRect&) const = default;
};

// The pixels both rectangles hold; empty (all 0) when they do not meet.
inline CanvasRect intersection(const CanvasRect& a, const CanvasRect& b) {
    const int left = a.x > b.x ? a.x : b.x;
    const int top = a.y > b.y ? a.y : b.y;
    const int right = a.x + a.width < b.x + b.width ? a.x + a.width : b.x + b.width;
    const int bottom = a.y + a.height < b.y + b.height ? a.y + a.height : b.y + b.height;
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height, Rgb fill = {0, 0, 0}) { reset(width, height, fill); }

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return pixels_.empty(); }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // The drawn colour of pixel (x, y); throws HostError outside the canvas.
    Rgb pixel(int x, int y) const;
    void set(int x, int y, Rgb colour) { pixels_[static_cast<std::size_t>(y) * width_ + x] = colour; }
    Rgb at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    // Row y's pixels, left to right, for drawing whole runs at once.
    Rgb* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    const Rgb* row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }

    // Makes this a canvas of the given size filled with `fill`, reusing its
    // memory when the size is unchanged; throws HostError for a size beyond
    // kLargestPicture.
    void reset(int width, int height, Rgb fill = {0, 0, 0});

    // Copies `source` with its top-left corner at (x, y), clipped to this canvas.
    void paste(const Canvas& source, int x, int y);

    // Red, green, blue bytes row after row, as image files store them.
    const Rgb* data() const { return pixels_.data(); }

    bool operator==(const Canvas&) const = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Rgb> pixels_;
};

}  // namespace host
