#include "window_cursors.h"

#include <array>
#include <cstdint>
#include <cstdlib>

namespace host {

namespace {

constexpr int kSize = 32;
constexpr int kCentre = 16;

// An upward arrow: a triangular head on a shaft, tip at row 2.
bool inside_up_arrow(int x, int y) {
    if (y >= 2 && y <= 14) return std::abs(x - kCentre) <= y - 2;
    if (y > 14 && y <= 28) return std::abs(x - kCentre) <= 3;
    return false;
}

// A monochrome cursor: white inside, a black outline around, transparent
// elsewhere; `down` turns the arrow upside down.
HCURSOR make_arrow_cursor(bool down) {
    std::array<std::uint8_t, kSize * kSize / 8> and_mask{};
    std::array<std::uint8_t, kSize * kSize / 8> xor_mask{};
    auto inside = [down](int x, int y) {
        if (x < 0 || y < 0 || x >= kSize || y >= kSize) return false;
        return inside_up_arrow(x, down ? kSize - 1 - y : y);
    };
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const int byte = y * kSize / 8 + x / 8;
            const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
            const bool outline =
                !inside(x, y) && (inside(x - 1, y) || inside(x + 1, y) || inside(x, y - 1) || inside(x, y + 1));
            if (inside(x, y))
                xor_mask[byte] |= bit;      // white
            else if (!outline)
                and_mask[byte] |= bit;      // transparent; the outline stays black
        }
    const int hot_y = down ? kSize - 1 - 2 : 2;
    return CreateCursor(GetModuleHandleA(nullptr), kCentre, hot_y, kSize, kSize, and_mask.data(), xor_mask.data());
}

}  // namespace

AreaCursors::AreaCursors()
    : raise_(make_arrow_cursor(false)), lower_(make_arrow_cursor(true)), arrow_(LoadCursor(nullptr, IDC_ARROW)) {}

AreaCursors::~AreaCursors() {
    if (raise_) DestroyCursor(raise_);
    if (lower_) DestroyCursor(lower_);
}

HCURSOR AreaCursors::for_number(int number) const {
    if (number == 1 && raise_) return raise_;
    if (number == 2 && lower_) return lower_;
    return arrow_;
}

}  // namespace host
