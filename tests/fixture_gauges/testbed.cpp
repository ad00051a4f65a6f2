// Testbed: a small gauge that exists only for the panel host's tests. It has
// one element or mouse row of each kind the host draws or serves, each with
// numbers that make the expected pixels easy to work out:
//
//   - two needles on the same five-row scale that runs clockwise from
//     straight up almost all the way round (a gap of about 9.5 degrees
//     between its last and first rows): `free_needle` (no turn limit) at
//     (40, 40) and `limited_needle` (10 degrees per update) at (120, 40);
//   - `panel` (20 x 20, black corner, draw flags 5) at (20, 90), hidden
//     while token 503 is not 0, with its child `marker` (10 x 10, black
//     top-left pixel, draw flags 6: black drawn) at (35, 95);
//   - `strip`, 8 x 40, through its 8 x 10 mask at (70, 90), moved in y by
//     token 504 over 0 to 30;
//   - `label`, a text field at (100, 110), 60 x 18, showing token 505 as a
//     whole number;
//   - a mouse list whose handlers report each click as key event
//     70000 + handler number with the value x * 1000 + y.
#include "../../frame/module.h"

#include <windows.h>

namespace testbed {

using namespace gauge;

extern StaticImage background;

namespace {

constexpr u32 kHideToken = 503;

double GAUGE_CALL shown_value(GaugeVariable* source) { return source->value; }
double GAUGE_CALL one(u32) { return 1.0; }

// Both needles share the shape of their scale, each about its own centre.
constexpr NonlinearityPoint scale_row(Point centre, s32 dx, s32 dy, double value) {
    return {.x = centre.x + dx, .y = centre.y + dy, .value = value, .reserved = 0.0};
}

constexpr Point kFreeCentre = {40, 40};
constexpr Point kLimitedCentre = {120, 40};

NonlinearityPoint free_scale[] = {
    scale_row(kFreeCentre, 0, -30, 0.0),   // straight up
    scale_row(kFreeCentre, 30, 0, 10.0),   // right
    scale_row(kFreeCentre, 0, 30, 30.0),   // down
    scale_row(kFreeCentre, -30, 0, 40.0),  // left
    scale_row(kFreeCentre, -5, -30, 50.0), // up, a little left of the first row
};

NonlinearityPoint limited_scale[] = {
    scale_row(kLimitedCentre, 0, -30, 0.0),
    scale_row(kLimitedCentre, 30, 0, 10.0),
    scale_row(kLimitedCentre, 0, 30, 30.0),
    scale_row(kLimitedCentre, -30, 0, 40.0),
    scale_row(kLimitedCentre, -5, -30, 50.0),
};

constexpr Element needle_header(Point centre) {
    return {.kind = kNeedle, .image_id = 110, .position = centre, .pivot = {0, 2},
            .gauge = &gauge_header, .children = nullptr, .failures = nullptr, .draw_flags = 7};
}

Needle free_needle = {
    .element = needle_header(kFreeCentre),
    .source = {.token = 501},
    .value_callback = shown_value,
    .needle_words = {0, 0, 0, 0, 5},
    .table = free_scale,
    .table_rows = 5,
    .turn_limit = 0,
};

Needle limited_needle = {
    .element = needle_header(kLimitedCentre),
    .source = {.token = 502},
    .value_callback = shown_value,
    .needle_words = {0, 0, 0, 0, 5},
    .table = limited_scale,
    .table_rows = 5,
    .turn_limit = 10,
};

StaticImage marker = {
    .element = {.kind = kStaticImage, .image_id = 130, .position = {35, 95}, .gauge = &gauge_header,
                .children = nullptr, .draw_flags = 6},
};

Element* panel_children[] = {&marker.element, nullptr};

StaticImage panel = {
    .element = {.kind = kStaticImage, .image_id = 120, .position = {20, 90}, .gauge = &gauge_header,
                .children = panel_children, .draw_flags = 5},
};

MovingImage strip = {
    .element = {.kind = kMovingImage, .image_id = 140, .position = {70, 90}, .gauge = &gauge_header,
                .children = nullptr, .draw_flags = 7},
    .source_x = {.token = 0},
    .callback_x = one,
    .min_x = 0.0,
    .max_x = 0.0,
    .source_y = {.token = 504},
    .callback_y = nullptr,
    .min_y = 0.0,
    .max_y = 30.0,
};

double GAUGE_CALL label_text(double value);

TextField label = {
    .element = {.kind = kTextField, .image_id = -1, .position = {100, 110}, .gauge = &gauge_header,
                .children = nullptr, .draw_flags = 6},
    .sources = {{.token = 505}, {.token = 0}, {.token = 1}},
    .text_callback = label_text,
    .text = nullptr,
    .box_width = 60,
    .box_height = 18,
    .colors = {0x00FFFFFF, 0x003E2B0D, 0x0000FFFF},
    .font_face = "Courier New",
    .font_weight = 400,
    .font_charset = 1,
    .text_format = kTextCentre | kTextVerticalCentre | kTextSingleLine,
    .max_length = 4,
};

double GAUGE_CALL label_text(double value) {
    wsprintfA(label.text, "%d", static_cast<int>(value));
    return value;
}

Element* background_children[] = {
    &free_needle.element, &limited_needle.element, &panel.element, &strip.element, &label.element, nullptr,
};

// Each click handler tells the host which one it is and where it was clicked.
template <u32 Number>
u32 GAUGE_CALL report_click(u32 x, u32 y) {
    send_key_event(70000 + Number, static_cast<s32>(x * 1000 + y));
    return 0;
}

constexpr MouseArea region(Box box, u32 help_id) {
    return {.kind = kRegion, .box = box, .cursor = -1, .help_id = help_id};
}
constexpr MouseArea region_end() { return {.kind = kRegionEnd, .cursor = -1}; }
constexpr MouseArea area(Box box, s32 cursor, MouseHandler handler) {
    return {.kind = kArea, .box = box, .cursor = cursor, .flags = 0x20200000, .handler = handler};
}

MouseArea mouse_areas[] = {
    region({0, 0, 0, 0}, 0),                          // the whole gauge
    area({10, 60, 30, 20}, 1, report_click<1>),
    region({50, 60, 60, 40}, 777),                    // a help region holding no area...
    region_end(),
    area({70, 70, 20, 20}, 2, report_click<2>),       // ...and an area over part of it
    region({120, 60, 60, 40}, 888),
    area({130, 70, 20, 20}, 1, report_click<3>),      // two overlapping areas:
    area({140, 70, 20, 20}, 2, report_click<4>),      // the first listed wins
    region_end(),
    area({190, 0, 20, 20}, 1, report_click<5>),       // reaches past the right edge
    region_end(),
    {.kind = kListEnd, .cursor = -1},
};

GaugeVariable hide_var = {.token = kHideToken};

void GAUGE_CALL install(u32 module_handle) {
    install_elements(gauge_root(), module_handle);
    install_mouse_areas(mouse_areas, &gauge_header, image_size_of(background));
    register_mouse_areas(mouse_areas, &gauge_header);
    initialize_variable(&hide_var);
}

void GAUGE_CALL initialize() { initialize_elements(gauge_root()); }

void GAUGE_CALL update() {
    look_up_variable(&hide_var);
    if (hide_var.value != 0.0)
        panel.element.draw_flags |= kHiddenFlag;
    else
        panel.element.draw_flags &= ~kHiddenFlag;
    update_elements(gauge_root());
}

void GAUGE_CALL kill() {
    unregister_mouse_areas(mouse_areas, &gauge_header);
    kill_elements(gauge_root());
}

}  // namespace

StaticImage background = {
    .element = {.kind = kStaticImage, .image_id = 100, .position = {0, 0}, .gauge = &gauge_header,
                .children = background_children, .draw_flags = 5},
    .image = nullptr,
};

Element* root_element = &background.element;

}  // namespace testbed

gauge::GaugeHeader gauge::gauge_header = {
    .version = kGaugeHeaderVersion,
    .name = "Testbed",
    .elements = &testbed::root_element,
    .query = query,
    .install = testbed::install,
    .initialize = testbed::initialize,
    .update = testbed::update,
    .generate = generate,
    .draw = draw,
    .kill = testbed::kill,
    .reserved0 = 0,
    .default_width_mm = 50,
};
