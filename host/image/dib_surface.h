// A picture GDI can draw on: a memory device context with a 32-bit top-down
// DIB section selected into it, whose pixels the host reads and writes
// directly (0x00RRGGBB words, rows top to bottom).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "canvas.h"

namespace host {

class DibSurface {
public:
    // Throws HostError, saying what the surface was for (`purpose`), when
    // GDI cannot make it.
    DibSurface(int width, int height, const std::string& purpose);
    ~DibSurface();
    DibSurface(const DibSurface&) = delete;
    DibSurface& operator=(const DibSurface&) = delete;

    HDC dc() const { return dc_; }
    int width() const { return width_; }
    int height() const { return height_; }
    std::uint32_t* row(int y) { return pixels_ + static_cast<std::size_t>(y) * width_; }
    const std::uint32_t* row(int y) const { return pixels_ + static_cast<std::size_t>(y) * width_; }

    void fill(COLORREF colour);
    Rgb at(int x, int y) const {
        const std::uint32_t pixel = row(y)[x];
        return {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                static_cast<std::uint8_t>(pixel)};
    }
    static std::uint32_t pixel(Rgb colour) { return (colour.r << 16) | (colour.g << 8) | colour.b; }

private:
    int width_;
    int height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    std::uint32_t* pixels_ = nullptr;
};

}  // namespace host
