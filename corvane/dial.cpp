// The dial face, root of Corvane's element chain.
#include "corvane.h"

namespace corvane {

StaticImage dial_image = {
    .element = {
        .kind = kStaticImage,
        .image_id = 1000,
        .position = {0, 0},
        .pivot = {0, 0},
        .gauge = &gauge_header,
        .children = nullptr,
        .failures = nullptr,
        .draw_flags = 5,
    },
    .image = nullptr,
};

Element* root_element = &dial_image.element;

}  // namespace corvane
