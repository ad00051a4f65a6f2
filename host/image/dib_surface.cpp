/*
 * Wraps a GDI memory device context holding a 32-bit top-down DIB section, whose pixel memory the
 * object reads and writes directly. The constructor makes both and selects the bitmap in, and the
 * destructor undoes these steps in reverse.
 */
#include "dib_surface.h"

#include "host_error.h"

namespace host {

DibSurface::DibSurface(int width, int height, const std::string& purpose) : width_(width), height_(height) {
    dc_ = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = dc_ ? CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    if (!bitmap_) {
        // The destructor does not run when a constructor throws, so the device context is freed
        // here.
        if (dc_) DeleteDC(dc_);
        throw HostError(purpose + ": cannot make a drawing surface of " + std::to_string(width) + " x " +
                        std::to_string(height));
    }
    pixels_ = static_cast<std::uint32_t*>(bits);
    // The object selected out is kept so the destructor can put it back before deleting the
    // bitmap.
    previous_ = SelectObject(dc_, bitmap_);
}

DibSurface::~DibSurface() {
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
}

void DibSurface::fill(COLORREF colour) {
    const std::uint32_t word = pixel({GetRValue(colour), GetGValue(colour), GetBValue(colour)});
    for (int y = 0; y < height_; ++y) std::fill_n(row(y), width_, word);
}

}  // namespace host
