// Edges: a small gauge whose elements reach over the edges of its 64 x 48
// background and change in every way a look can change, for the tests that
// compare the host's fast drawing with its plain drawing:
//
//   - `corner_needle` (bitmap 210, 40 x 7, pivot (3, 3)) turns about (58, 42),
//     near the bottom-right corner, over a full-circle scale on token 601,
//     at most 7 degrees per update; it is held by failure key 40 and hidden
//     while token 608 is not 0;
//   - `opaque_needle` (the same bitmap) turns about (12, 10) with no limit
//     on token 602; its black is drawn unless token 606 is not 0, which sets
//     its transparency bit;
//   - `tile` (220, 12 x 12, pivot (6, 6)) stands at (token 603, 2), partly
//     off the left or right edge;
//   - `strip` (230, 30 x 30) seen through its 10 x 10 mask (233) at (58, 20),
//     over the right edge, moved in x by token 604 over 0 to 20 and in y by
//     token 605 over 10 down to -10 (a range that runs backwards);
//   - `readout`, a text field at (30, 40), 40 x 12, over the bottom and the
//     right edge, showing token 607 as a whole number in white on black,
//     black being transparent on it.
#include "../../frame/module.h"

#include <windows.h>

namespace edges {

using namespace gauge;

extern StaticImage background;

namespace {

double GAUGE_CALL shown_value(GaugeVariable* source) { return source->value; }

constexpr NonlinearityPoint row(Point centre, s32 dx, s32 dy, double value) {
    return {.x = centre.x + dx, .y = centre.y + dy, .value = value, .reserved = 0.0};
}

constexpr Point kCornerCentre = {58, 42};
constexpr Point kOpaqueCentre = {12, 10};

// Right, down, left, up and almost right again: nearly a full circle.
NonlinearityPoint corner_scale[] = {
    row(kCornerCentre, 20, 0, 0.0), row(kCornerCentre, 0, 20, 90.0), row(kCornerCentre, -20, 0, 180.0),
    row(kCornerCentre, 0, -20, 270.0), row(kCornerCentre, 20, -1, 357.0),
};
NonlinearityPoint opaque_scale[] = {
    row(kOpaqueCentre, 20, 0, 0.0), row(kOpaqueCentre, 0, 20, 90.0), row(kOpaqueCentre, -20, 0, 180.0),
    row(kOpaqueCentre, 0, -20, 270.0), row(kOpaqueCentre, 20, -1, 357.0),
};

FailureRecord corner_failures[] = {{.key = 40, .action = 1, .reserved = 0}, {.key = 0, .action = 0, .reserved = 0}};

Needle corner_needle = {
    .element = {.kind = kNeedle, .image_id = 210, .position = kCornerCentre, .pivot = {3, 3},
                .gauge = &gauge_header, .children = nullptr, .failures = corner_failures, .draw_flags = 7},
    .source = {.token = 601},
    .value_callback = shown_value,
    .needle_words = {0, 0, 0, 0, 5},
    .table = corner_scale,
    .table_rows = 5,
    .turn_limit = 7,
};

Needle opaque_needle = {
    .element = {.kind = kNeedle, .image_id = 210, .position = kOpaqueCentre, .pivot = {3, 3},
                .gauge = &gauge_header, .children = nullptr, .draw_flags = 6},
    .source = {.token = 602},
    .value_callback = nullptr,
    .needle_words = {0, 0, 0, 0, 5},
    .table = opaque_scale,
    .table_rows = 5,
    .turn_limit = 0,
};

StaticImage tile = {
    .element = {.kind = kStaticImage, .image_id = 220, .position = {0, 2}, .pivot = {6, 6},
                .gauge = &gauge_header, .children = nullptr, .draw_flags = 5},
};

MovingImage strip = {
    .element = {.kind = kMovingImage, .image_id = 230, .position = {58, 20}, .gauge = &gauge_header,
                .children = nullptr, .draw_flags = 7},
    .source_x = {.token = 604},
    .callback_x = nullptr,
    .min_x = 0.0,
    .max_x = 20.0,
    .source_y = {.token = 605},
    .callback_y = nullptr,
    .min_y = 10.0,
    .max_y = -10.0,
};

double GAUGE_CALL readout_text(double value);

TextField readout = {
    .element = {.kind = kTextField, .image_id = -1, .position = {30, 40}, .gauge = &gauge_header,
                .children = nullptr, .draw_flags = 7},
    .sources = {{.token = 607}, {.token = 0}, {.token = 0}},
    .text_callback = readout_text,
    .text = nullptr,
    .box_width = 40,
    .box_height = 12,
    .colors = {0x00FFFFFF, 0x00000000, 0x0000FFFF},
    .font_face = "Courier New",
    .font_weight = 700,
    .font_charset = 1,
    .text_format = kTextCentre | kTextVerticalCentre | kTextSingleLine,
    .max_length = 5,
};

double GAUGE_CALL readout_text(double value) {
    wsprintfA(readout.text, "%d", static_cast<int>(value));
    return value;
}

Element* background_children[] = {
    &tile.element, &strip.element, &opaque_needle.element, &readout.element, &corner_needle.element, nullptr,
};

GaugeVariable tile_x = {.token = 603};
GaugeVariable opaque_black_hidden = {.token = 606};
GaugeVariable corner_hidden = {.token = 608};

void GAUGE_CALL install(u32 module_handle) {
    install_elements(gauge_root(), module_handle);
    initialize_variable(&tile_x);
    initialize_variable(&opaque_black_hidden);
    initialize_variable(&corner_hidden);
}

void GAUGE_CALL initialize() { initialize_elements(gauge_root()); }

void GAUGE_CALL update() {
    look_up_variable(&tile_x);
    look_up_variable(&opaque_black_hidden);
    look_up_variable(&corner_hidden);
    tile.element.position.x = static_cast<s32>(tile_x.value);
    if (opaque_black_hidden.value != 0.0)
        opaque_needle.element.draw_flags |= 1u;
    else
        opaque_needle.element.draw_flags &= ~1u;
    if (corner_hidden.value != 0.0)
        corner_needle.element.draw_flags |= kHiddenFlag;
    else
        corner_needle.element.draw_flags &= ~kHiddenFlag;
    update_elements(gauge_root());
}

void GAUGE_CALL kill() { kill_elements(gauge_root()); }

}  // namespace

StaticImage background = {
    .element = {.kind = kStaticImage, .image_id = 200, .position = {0, 0}, .gauge = &gauge_header,
                .children = background_children, .draw_flags = 5},
    .image = nullptr,
};

Element* root_element = &background.element;

}  // namespace edges

gauge::GaugeHeader gauge::gauge_header = {
    .version = kGaugeHeaderVersion,
    .name = "Edges",
    .elements = &edges::root_element,
    .query = query,
    .install = edges::install,
    .initialize = edges::initialize,
    .update = edges::update,
    .generate = generate,
    .draw = draw,
    .kill = edges::kill,
    .reserved0 = 0,
    .default_width_mm = 20,
};
