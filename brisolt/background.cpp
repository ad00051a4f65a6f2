// The engine display's background, root of Brisolt's element tree.
#include "brisolt.h"

namespace brisolt {

StaticImage engine_background = {
    .element = {
        .kind = kStaticImage,
        .image_id = 4096,
        .position = {0, 0},
        .pivot = {0, 0},
        .gauge = &gauge_header,
        .children = nullptr,
        .failures = nullptr,
        .draw_flags = 5,
    },
    .image = nullptr,
};

Element* root_element = &engine_background.element;

}  // namespace brisolt
