// Corvane: a 737 airspeed indicator. Records and routines shared between
// the files of the gauge.
//
// Inputs
//   Host variables (tokens, meanings.h):
//     kIndicatedAirspeedToken  knots        the airspeed pointer and both drum readouts
//     kMaxSpeedToken           128 a knot   the striped maximum-speed pointer
//     kMachToken               20480 Mach 1 the Mach drums, and whether their cover shows
//     kCommandSpeedToken       knots        the red command bug
//   Clicks: twelve areas (bug_mouse_areas) raise and lower the five reference
//     bugs and the command bug, one knot a click, repeated while held.
//   File: reference bugs 1 to 5 read at install from kBugSettingsFile
//     ("737aspdbugs.txt") in the host's working folder, if it is there.
// Outputs
//   The element tree from dial_image: dial, five drums, the Mach cover, two
//     pointers and six bug needles (gauge header version 610, 83 mm wide).
//   Key event: kCommandSpeedKeyEvent with the new command speed in whole
//     knots, on every click of the command bug's areas.
//   Named panel variables "737_ET", "737_ER", "737_CT", "737_CR", "737_DH":
//     bound at initialize, read at kill and saved, never shown or changed.
//   File: at kill, kBugSettingsFile holds one line: the five reference bugs
//     and the five named variables.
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

// --- Speed bugs. -------------------------------------------------------------

// The six bug speeds in knots, slots 1 to 5 for the reference bugs and slot 6
// for the command bug; slot n is speed_bugs[n - 1].
constexpr s32 kReferenceBugCount = 5;
constexpr s32 kCommandBugSlot = 6;
extern double speed_bugs[kCommandBugSlot];
inline double& speed_bug(s32 slot) { return speed_bugs[slot - 1]; }

// The bug needles, linked below the airspeed pointer: the command bug, then
// reference bugs 1 to 5, each the only child of the one before.
extern Needle command_bug_needle;
extern Needle speed_bug_needle[kReferenceBugCount];

// One click's step of reference bug n (1 to 5), pushing its neighbours on.
void GAUGE_CALL raise_speed_bug(s32 n);
void GAUGE_CALL lower_speed_bug(s32 n);

// A double made a signed 32-bit integer by truncation toward zero. A value
// beyond the 32-bit range gives the nearest end of it; a value that is not
// a number at all (NaN, an infinity) gives 0.
inline s32 truncate_to_s32(double value) {
    if (!__builtin_isfinite(value)) return 0;
    if (value >= 2147483648.0) return 2147483647;
    if (value <= -2147483649.0) return -2147483647 - 1;
    return static_cast<s32>(value);
}

// --- Bug settings file. -------------------------------------------------------

// Reads reference bugs 1 to 5 from the settings file, if there is one.
void GAUGE_CALL load_bug_settings();
// Writes reference bugs 1 to 5 and the shared panel variables to it.
void GAUGE_CALL save_bug_settings();

}  // namespace corvane
