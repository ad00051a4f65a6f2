// Corvane's gauge header and its seven routines.
#include "corvane.h"

namespace corvane {

// Holds the gauge's host variable records and the header through which the host drives the gauge.
// Install loads the saved bugs, then sets up elements, mouse areas and variables. Initialize binds
// the five named panel variables. Update refreshes airspeed and Mach before the drums and elements
// use them. Kill reads the named variables, saves the settings and tears everything down.
GaugeVariable airspeed_var = {.token = kIndicatedAirspeedToken};
GaugeVariable command_speed_var = {.token = kCommandSpeedToken};
GaugeVariable mach_var = {.token = kMachToken};

GaugeVariable shared_panel_variables[kSharedPanelVariableCount] = {};
const char* const shared_panel_variable_names[kSharedPanelVariableCount] = {
    "737_ET", "737_ER", "737_CT", "737_CR", "737_DH",
};

namespace {

void GAUGE_CALL install(u32 module_handle) {
    load_bug_settings();
    install_elements(gauge_root(), module_handle);
    // The click areas are laid out against the dial bitmap's size.
    install_mouse_areas(bug_mouse_areas, &gauge_header, image_size_of(dial_image));
    register_mouse_areas(bug_mouse_areas, &gauge_header);
    initialize_variable(&airspeed_var);
    initialize_variable(&command_speed_var);
    initialize_variable(&mach_var);
}

void GAUGE_CALL initialize() {
    for (int i = 0; i < kSharedPanelVariableCount; ++i)
        bind_named_variable(&shared_panel_variables[i], shared_panel_variable_names[i]);
    initialize_elements(gauge_root());
}

void GAUGE_CALL update() {
    // update_readouts smooths these two fresh readings, so both lookups must come first;
    // update_elements then draws the drum positions it stored.
    look_up_variable(&airspeed_var);
    look_up_variable(&mach_var);
    update_readouts();
    update_elements(gauge_root());
}

void GAUGE_CALL kill() {
    // Looked up here so the saved line carries their current values.
    for (int i = 0; i < kSharedPanelVariableCount; ++i)
        look_up_variable(&shared_panel_variables[i]);
    save_bug_settings();
    unregister_mouse_areas(bug_mouse_areas, &gauge_header);
    kill_elements(gauge_root());
}

}  // namespace

}  // namespace corvane

gauge::GaugeHeader gauge::gauge_header = {
    .version = kGaugeHeaderVersion,
    .name = "Corvane",
    .elements = &corvane::root_element,
    .query = query,
    .install = corvane::install,
    .initialize = corvane::initialize,
    .update = corvane::update,
    .generate = generate,
    .draw = draw,
    .kill = corvane::kill,
    .reserved0 = 0,
    .default_width_mm = 83,
};
