// Brisolt's gauge header and its seven routines. The gauge has no update
// work of its own: its bars follow host variables and its numbers come from
// the text callbacks.
#include "brisolt.h"

namespace brisolt {

namespace {

void GAUGE_CALL install(u32 module_handle) {
    install_elements(gauge_root(), module_handle);
    install_mouse_areas(engine_help_areas, &gauge_header, image_size_of(engine_background));
    register_mouse_areas(engine_help_areas, &gauge_header);
}

void GAUGE_CALL initialize() { initialize_elements(gauge_root()); }

void GAUGE_CALL update() { update_elements(gauge_root()); }

void GAUGE_CALL kill() {
    unregister_mouse_areas(engine_help_areas, &gauge_header);
    kill_elements(gauge_root());
}

}  // namespace

}  // namespace brisolt

gauge::GaugeHeader gauge::gauge_header = {
    .version = kGaugeHeaderVersion,
    .name = "Brisolt",
    .elements = &brisolt::root_element,
    .query = query,
    .install = brisolt::install,
    .initialize = brisolt::initialize,
    .update = brisolt::update,
    .generate = generate,
    .draw = draw,
    .kill = brisolt::kill,
    .reserved0 = 0,
    .default_width_mm = 100,
};
