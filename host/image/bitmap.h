// A bitmap resource of a gauge module, decoded to 32-bit pixels.
#pragma once

#include <cstdint>
#include <vector>

namespace host {

struct Rgb {
    std::uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
    bool is_black() const { return r == 0 && g == 0 && b == 0; }
};

class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height) : width_(width), height_(height), pixels_(width * height) {}

    int width() const { return width_; }
    int height() const { return height_; }
    Rgb at(int x, int y) const { return pixels_[y * width_ + x]; }
    void set(int x, int y, Rgb colour) { pixels_[y * width_ + x] = colour; }
    const Rgb* row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }

    // Loads bitmap resource `id` of a loaded module; throws HostError naming
    // the module and the id when it is missing or not an uncompressed
    // 8-bit palette bitmap.
    static Bitmap load_resource(void* module_handle, int id);

    // Decodes a packed device-independent bitmap (info header, colour
    // table, pixel rows), as a bitmap resource stores it.
    static Bitmap decode_dib(const std::uint8_t* data, std::size_t size, const char* what);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Rgb> pixels_;
};

}  // namespace host
