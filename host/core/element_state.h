// What the host keeps for one element of a gauge's element tree: what
// installing the tree loaded for it, and what the last update computed for it.
// The element tree holds one per element; each kind's file (element_kinds.h)
// fills and reads the part that belongs to its kind.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "bitmap.h"
#include "needle_motion.h"
#include "records.h"

namespace host {

// The host's record of a loaded bitmap, as a static image's `image` field
// points at it: bytes 4 on hold the image's width and height.
struct ImageRecord {
    std::uint32_t tag;
    std::int32_t width;
    std::int32_t height;
};
static_assert(sizeof(ImageRecord) == 12);

// Room for the longest text a gauge may write, plus a guard zone that must
// stay untouched; a callback that writes into it is reported.
constexpr std::size_t kTextBufferSize = 64;
constexpr std::size_t kTextGuardSize = 64;
constexpr std::uint8_t kTextGuardByte = 0xA5;

struct ElementState {
    gauge::Element* element = nullptr;
    gauge::Element* parent = nullptr;
    int depth = 0;

    Bitmap image;  // the element's bitmap (none for text fields)
    Bitmap mask;   // a moving image's window (bitmap id + 3)
    ImageRecord image_record{};

    // Needle: the value the callback returned at the last update, and the
    // angle the needle points at now (degrees clockwise from +x on screen,
    // unwrapped along its scale: see needle_motion.h). A needle starts at
    // rest on its scale's first row and from the first update on turns
    // toward its value by at most its turn limit per update, as a real
    // instrument's needle would after power-up.
    double needle_value = 0.0;
    double needle_angle = 0.0;
    // The needle's scale as its table stood at install, read once rather
    // than at every update.
    std::optional<NeedleScale> needle_scale;
    // Moving image: the axis values of the last update.
    double x_value = 0.0;
    double y_value = 0.0;
    // Text field: the buffer whose address the field's `text` holds, and
    // what the callback returned (kept, but neither drawn nor otherwise used).
    std::array<char, kTextBufferSize + kTextGuardSize> text_buffer{};
    double text_result = 0.0;

    bool evaluated = false;  // at least one update has run

    gauge::Needle& needle() const { return *reinterpret_cast<gauge::Needle*>(element); }
    gauge::MovingImage& moving_image() const { return *reinterpret_cast<gauge::MovingImage*>(element); }
    gauge::TextField& text_field() const { return *reinterpret_cast<gauge::TextField*>(element); }
    gauge::StaticImage& static_image() const { return *reinterpret_cast<gauge::StaticImage*>(element); }
    const char* text() const { return text_buffer.data(); }
};

}  // namespace host
