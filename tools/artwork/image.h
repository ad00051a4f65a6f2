// A plain 24-bit RGB raster, the form every drawing ends in before it is
// reduced to a palette and written as an 8-bit Windows bitmap.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Colour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    friend bool operator==(const Colour&, const Colour&) = default;
};

inline constexpr Colour kBlack{0, 0, 0};

// A moving image's mask hides its strip where the mask is black and shows it
// everywhere else: the masks are this colour where the strip shows, the
// darkest that is not black.
inline constexpr Colour kMaskShowsStrip{1, 1, 1};

class Image {
public:
    Image(int width, int height, Colour fill = kBlack)
        : width_(width), height_(height),
          pixels_(static_cast<std::size_t>(width) * height, fill) {}

    int width() const { return width_; }
    int height() const { return height_; }

    Colour& at(int x, int y) { return pixels_[index(x, y)]; }
    const Colour& at(int x, int y) const { return pixels_[index(x, y)]; }

    bool contains(int x, int y) const {
        return x >= 0 && y >= 0 && x < width_ && y < height_;
    }

    // Sets every pixel of the rectangle [x0, x1] x [y0, y1] (inclusive).
    void fill_rect(int x0, int y0, int x1, int y1, Colour colour);

    // Copies `source` with its top-left corner at (x, y); parts outside are dropped.
    void blit(const Image& source, int x, int y);

    // Copies rows [first_row, first_row + rows) of `source` to row y of this image.
    void blit_rows(const Image& source, int first_row, int rows, int x, int y);

    const std::vector<Colour>& pixels() const { return pixels_; }

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * width_ + x;
    }

    int width_;
    int height_;
    std::vector<Colour> pixels_;
};
