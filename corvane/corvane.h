// Records and routines shared between the files of the Corvane gauge.
#pragma once

#include "../frame/module.h"

namespace corvane {

using namespace gauge;

// The dial: root of the element chain.
extern StaticImage dial_image;
extern Element* root_element;

// The rest of the element chain, in chain order after the dial: the five
// digit drums, the Mach window's cover and the two pointers. The airspeed
// pointer's children are the speed bugs.
extern MovingImage mach_hundredths_strip;
extern MovingImage mach_tenths_strip;
extern MovingImage knots_units_strip;
extern MovingImage knots_tens_strip;
extern MovingImage knots_hundreds_strip;
extern StaticImage mach_cover_image;
extern Needle max_speed_needle;
extern Needle airspeed_needle;

// The dial's scale: eight points of the dial and the knots that point there,
// rising clockwise from the rest position at 0 knots. Every needle carries a
// table of its own with these rows (copy kDialScale into it).
constexpr u32 kDialScaleRows = 8;
struct DialScale {
    NonlinearityPoint rows[kDialScaleRows];
};
inline constexpr DialScale kDialScale = {{
    {.x = 81, .y = 19, .value = 0.0},
    {.x = 91, .y = 10, .value = 60.0},
    {.x = 130, .y = 156, .value = 160.0},
    {.x = 85, .y = 166, .value = 200.0},
    {.x = 33, .y = 140, .value = 250.0},
    {.x = 17, .y = 109, .value = 300.0},
    {.x = 59, .y = 21, .value = 450.0},
    {.x = 74, .y = 14, .value = 600.0},
}};

// Every needle turns about the dial centre.
inline constexpr Point kDialCentre = {92, 88};

// Smooths the airspeed and Mach readings just looked up, turns them into the
// five drum positions and shows or hides the Mach window's cover.
void update_readouts();

// Corvane's one mouse-area list.
extern MouseArea bug_mouse_areas[];

// Standalone variable records, apart from the elements.
extern GaugeVariable airspeed_var;       // token 61
extern GaugeVariable command_speed_var;  // token 116
extern GaugeVariable mach_var;           // token 64

// The five panel variables bound by name and saved with the bug settings,
// in binding order.
constexpr int kSharedPanelVariableCount = 5;
extern GaugeVariable shared_panel_variables[kSharedPanelVariableCount];
extern const char* const shared_panel_variable_names[kSharedPanelVariableCount];

}  // namespace corvane
