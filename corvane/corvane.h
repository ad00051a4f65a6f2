// Records and routines shared between the files of the Corvane gauge.
#pragma once

#include "../frame/module.h"

namespace corvane {

using namespace gauge;

// The dial: root of the element chain.
extern StaticImage dial_image;
extern Element* root_element;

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
