/*
 * Implements the canvas's checked pixel read, its resize and fill, clipped pasting, and the size
 * limit that reset applies to every canvas.
 */
#include "canvas.h"

#include <string>

#include "host_error.h"

namespace host {

// Row and data pointers are read as packed 3-byte RGB, so Rgb must carry no padding.
static_assert(sizeof(Rgb) == 3, "canvas rows are handed to image writers as packed RGB bytes");

Rgb Canvas::pixel(int x, int y) const {
    if (!contains(x, y))
        throw HostError("canvas of " + std::to_string(width_) + " x " + std::to_string(height_) +
                        ": pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") lies outside it");
    return at(x, y);
}

void check_picture_size(long long width, long long height, const std::string& what) {
    // Taking long long lets a size computed beyond int range be checked rather than wrapping
    // first.
    if (width < 0 || height < 0 || width > kLargestPicture || height > kLargestPicture)
        throw HostError(what + " would be " + std::to_string(width) + " x " + std::to_string(height) +
                        " pixels; the host draws pictures up to " + std::to_string(kLargestPicture) + " x " +
                        std::to_string(kLargestPicture));
}

void Canvas::reset(int width, int height, Rgb fill) {
    check_picture_size(width, height, "a picture");
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<std::size_t>(width) * height, fill);
}

// Clipped pixel by pixel, so any offset, negative included, is allowed.
void Canvas::paste(const Canvas& source, int x, int y) {
    for (int row = 0; row < source.height(); ++row)
        for (int column = 0; column < source.width(); ++column)
            if (contains(x + column, y + row)) set(x + column, y + row, source.at(column, row));
}

}  // namespace host
