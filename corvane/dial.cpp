// The dial face, root of Corvane's element chain, and the cover of its Mach
// window.
#include "corvane.h"

namespace corvane {

namespace {

constinit Element* dial_children[] = {&mach_hundredths_strip.element, nullptr};
constinit Element* mach_cover_children[] = {&max_speed_needle.element, nullptr};

}  // namespace

constinit StaticImage dial_image = {
    .element = {
        .kind = kStaticImage,
        .image_id = 1000,
        .position = {0, 0},
        .pivot = {0, 0},
        .gauge = &gauge_header,
        .children = dial_children,
        .failures = nullptr,
        .draw_flags = kBackgroundDrawFlags,
    },
    .image = nullptr,
};

Element* root_element = &dial_image.element;

// Covers both Mach drums below Mach 0.4; the readout update hides it from
// there up. It lies under the pointers, which stay in view while it is hidden.
constinit StaticImage mach_cover_image = {
    .element = {
        .kind = kStaticImage,
        .image_id = 1010,
        .position = {73, 50},
        .pivot = {0, 0},
        .gauge = &gauge_header,
        .children = mach_cover_children,
        .failures = nullptr,
        .draw_flags = kOverlayDrawFlags,
    },
    .image = nullptr,
};

}  // namespace corvane
