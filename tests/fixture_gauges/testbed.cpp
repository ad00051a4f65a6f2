// Testbed: a small gauge that exists for the panel host's tests, and the
// template to copy for a new gauge (README, "Adding a gauge"). It holds one
// element or mouse row of each kind the host draws or serves, in the order a
// gauge module is written:
//
//   1. the gauge's own variables, callbacks and element records, leaves
//      first, each a plain record initialised as static data;
//   2. its mouse list;
//   3. the routines of its header, each calling the host's services in the
//      order its slot in GaugeHeader (frame/records.h) allows;
//   4. the root element and the GaugeHeader, the one record the frame
//      (frame/module.cpp) exports through Linkage.
//
// Its inputs and outputs, with numbers that make the expected pixels easy
// to work out:
//
//   - two needles on the same five-row scale that runs clockwise from
//     straight up almost all the way round (a gap of about 9.5 degrees
//     between its last and first rows): `free_needle` (no turn limit) at
//     (40, 40) and `limited_needle` (10 degrees per update) at (120, 40);
//   - `panel` (20 x 20, its black corner transparent) at (20, 90), hidden
//     while token 503 is not 0, with its child `marker` (10 x 10, its black
//     top-left pixel drawn) at (35, 95);
//   - `strip`, 8 x 40, through its 8 x 10 mask at (70, 90), moved in y by
//     token 504 over 0 to 30;
//   - `label`, a text field at (100, 110), 60 x 18, showing token 505 as a
//     whole number;
//   - a mouse list whose handlers report each click as key event
//     70000 + handler number with the value x * 1000 + y.
//
// Its tokens (501 to 505) and key events (70001 to 70005) are the fixture's
// own, not host variables of a simulator. A real gauge reads the tokens of
// frame/meanings.h (and names any new one there).
//
// Build: tests/fixture_gauges/CMakeLists.txt makes Testbed.gau from this file
// and testbed.rc (the bitmaps, numbered as the elements name them, and the
// version resource) with add_gauge_module; a new gauge does the same in a
// folder of its own.
#include "../../frame/module.h"

#include <windows.h>

namespace testbed {

using namespace gauge;

extern StaticImage background;

namespace {

// --- Variables and callbacks. ------------------------------------------------

// A standalone variable, bound by token at install and looked up at update.
constexpr u32 kHideToken = 503;

// Value callbacks: called by the host inside update_elements; they read their
// argument and the gauge's data, and call no service.
double GAUGE_CALL shown_value(GaugeVariable* source) { return source->value; }
double GAUGE_CALL one(u32) { return 1.0; }

// --- Elements, leaves first. -------------------------------------------------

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

// A needle's bitmap points right from its pivot; the host turns it about the
// pivot, placed at `position`, toward the table's point for its value.
constexpr Element needle_header(Point centre) {
    return {.kind = kNeedle, .image_id = 110, .position = centre, .pivot = {0, 2},
            .gauge = &gauge_header, .children = nullptr, .failures = nullptr, .draw_flags = kOverlayDrawFlags};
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

// Without kDrawBlackTransparent: its black pixel is drawn.
StaticImage marker = {
    .element = {.kind = kStaticImage, .image_id = 130, .position = {35, 95}, .gauge = &gauge_header,
                .children = nullptr, .draw_flags = kDrawFlag2 | kDrawFlag4},
};

// Children are listed in a NULL-terminated array and drawn over their parent.
Element* panel_children[] = {&marker.element, nullptr};

// With kDrawBlackTransparent: its black corner shows what lies below.
StaticImage panel = {
    .element = {.kind = kStaticImage, .image_id = 120, .position = {20, 90}, .gauge = &gauge_header,
                .children = panel_children, .draw_flags = kDrawBlackTransparent | kDrawFlag4},
};

// The strip (bitmap 140) is seen through its mask, bitmap 140 + 3, whose
// top-left corner lies at `position`; the value slides it from its top rows
// (at min_y) to its bottom rows (at max_y).
MovingImage strip = {
    .element = {.kind = kMovingImage, .image_id = 140, .position = {70, 90}, .gauge = &gauge_header,
                .children = nullptr, .draw_flags = kOverlayDrawFlags},
    .source_x = {.token = kNoToken},
    .callback_x = one,
    .min_x = 0.0,
    .max_x = 0.0,
    .source_y = {.token = 504},
    .callback_y = nullptr,
    .min_y = 0.0,
    .max_y = 30.0,
};

double GAUGE_CALL label_text(double value);

// A text field has no bitmap: the host draws its callback's text in the box
// with the record's font and colours.
TextField label = {
    .element = {.kind = kTextField, .image_id = -1, .position = {100, 110}, .gauge = &gauge_header,
                .children = nullptr, .draw_flags = kTextDrawFlags},
    .sources = {{.token = 505}, {.token = kNoToken}, {.token = kTextFieldThirdSourceToken}},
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

// Writes into the buffer whose address the host stored in `text`; the
// module's only formatting is USER32's wsprintfA (no C++ run time).
double GAUGE_CALL label_text(double value) {
    wsprintfA(label.text, "%d", static_cast<int>(value));
    return value;
}

Element* background_children[] = {
    &free_needle.element, &limited_needle.element, &panel.element, &strip.element, &label.element, nullptr,
};

// --- Mouse list. ---------------------------------------------------------------

// Each click handler tells the host which one it is and where it was clicked.
// A family of like handlers is one template instantiated per index.
template <u32 Number>
u32 GAUGE_CALL report_click(u32 x, u32 y) {
    send_key_event(70000 + Number, static_cast<s32>(x * 1000 + y));
    return 0;
}

constexpr MouseArea region(Box box, u32 help_id) {
    return {.kind = kRegion, .box = box, .cursor = kNoCursor, .help_id = help_id};
}
constexpr MouseArea region_end() { return {.kind = kRegionEnd, .cursor = kNoCursor}; }
constexpr MouseArea area(Box box, s32 cursor, MouseHandler handler) {
    return {.kind = kArea, .box = box, .cursor = cursor, .flags = kClickAndHoldMouseFlags, .handler = handler};
}

// Regions nest between a region row and its region end; the first region,
// box (0, 0, 0, 0), spans the whole gauge; one list-end row closes the list.
MouseArea mouse_areas[] = {
    region({0, 0, 0, 0}, 0),                                  // the whole gauge
    area({10, 60, 30, 20}, kRaiseCursor, report_click<1>),
    region({50, 60, 60, 40}, 777),                            // a help region holding no area...
    region_end(),
    area({70, 70, 20, 20}, kLowerCursor, report_click<2>),    // ...and an area over part of it
    region({120, 60, 60, 40}, 888),
    area({130, 70, 20, 20}, kRaiseCursor, report_click<3>),   // two overlapping areas:
    area({140, 70, 20, 20}, kLowerCursor, report_click<4>),   // the first listed wins
    region_end(),
    area({190, 0, 20, 20}, kRaiseCursor, report_click<5>),    // reaches past the right edge
    region_end(),
    {.kind = kListEnd, .cursor = kNoCursor},
};

// --- The header's routines, in the order of the gauge's life. -----------------

GaugeVariable hide_var = {.token = kHideToken};

// Once, first: the tree (so the host loads the bitmaps and the background's
// image record), the mouse list with the background's size, then the
// standalone variables.
void GAUGE_CALL install(u32 module_handle) {
    install_elements(gauge_root(), module_handle);
    install_mouse_areas(mouse_areas, &gauge_header, image_size_of(background));
    register_mouse_areas(mouse_areas, &gauge_header);
    initialize_variable(&hide_var);
}

// Once, after install: named variables would be bound here, then the tree.
void GAUGE_CALL initialize() { initialize_elements(gauge_root()); }

// Often: the gauge's own work on its variables and records, then the host
// updates the tree and calls the callbacks.
void GAUGE_CALL update() {
    look_up_variable(&hide_var);
    if (hide_var.value != 0.0)
        panel.element.draw_flags |= kHiddenFlag;
    else
        panel.element.draw_flags &= ~kHiddenFlag;
    update_elements(gauge_root());
}

// Last: no handler is called after the list is unregistered.
void GAUGE_CALL kill() {
    unregister_mouse_areas(mouse_areas, &gauge_header);
    kill_elements(gauge_root());
}

}  // namespace

// --- Root element and header. ----------------------------------------------------

// The background is the root; its size is the gauge's size. The host fills
// `image` at install.
StaticImage background = {
    .element = {.kind = kStaticImage, .image_id = 100, .position = {0, 0}, .gauge = &gauge_header,
                .children = background_children, .draw_flags = kBackgroundDrawFlags},
    .image = nullptr,
};

Element* root_element = &background.element;

}  // namespace testbed

// query, generate and draw are the frame's own (module.h): they only forward.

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
