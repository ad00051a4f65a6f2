// What the numbers in the gauges' records mean: the host variables they read,
// the key event they send, the bits of draw flags and mouse flags, failure
// keys and actions, and the file a gauge keeps in the host's working folder.
//
// Each meaning is named once here and used by the modules, the panel host and
// the tests alike. Where a number's meaning is the host's own (the draw-flag
// bits 1, 2 and 4, the mouse-flag bits, the failure keys and actions), the
// comment says what this panel host does with it.
#pragma once

#include "records.h"

namespace gauge {

// --- Host variables (GaugeVariable::token) ----------------------------------
//
// Each token names one variable of the simulated aircraft; the host keeps the
// value of every record bound to it up to date. The comment gives the unit in
// which the host reports the value.

constexpr u32 kNoToken = 0;                  // no variable, or one bound by name
constexpr u32 kIndicatedAirspeedToken = 61;  // knots
constexpr u32 kMaxSpeedToken = 63;           // kMaxSpeedUnitsPerKnot to the knot
constexpr u32 kMachToken = 64;               // kMachUnitsPerMach to Mach 1
constexpr u32 kCommandSpeedToken = 116;      // knots (the autopilot's command speed)
constexpr u32 kTotalFuelToken = 791;         // pounds
// The third source of every text field. No gauge reads it.
constexpr u32 kTextFieldThirdSourceToken = 1;

constexpr double kMaxSpeedUnitsPerKnot = 128.0;
constexpr double kMachUnitsPerMach = 20480.0;
// N1 and N2 come as a fraction of 100 % in these units.
constexpr double kPercentUnitsPerHundred = 16384.0;

// The four engines, numbered 1 to 4 from the left. Their variables lie at a
// fixed distance apart: N1 136, 171, 206, 241; N2 135, 170, 205, 240 (both
// in kPercentUnitsPerHundred); fuel flow 628, 647, 666, 685 (pounds per hour).
constexpr int kEngineCount = 4;
constexpr u32 engine_n1_token(int engine) { return 136 + 35 * static_cast<u32>(engine - 1); }
constexpr u32 engine_n2_token(int engine) { return 135 + 35 * static_cast<u32>(engine - 1); }
constexpr u32 engine_fuel_flow_token(int engine) { return 628 + 19 * static_cast<u32>(engine - 1); }

static_assert(engine_n1_token(1) == 136 && engine_n1_token(4) == 241);
static_assert(engine_n2_token(1) == 135 && engine_n2_token(4) == 240);
static_assert(engine_fuel_flow_token(1) == 628 && engine_fuel_flow_token(4) == 685);

// --- Key events (send_key_event) --------------------------------------------

// Sets the command speed to the event's value, in whole knots: the host then
// reports it as kCommandSpeedToken.
constexpr u32 kCommandSpeedKeyEvent = 66037;  // 0x101F5

// --- Draw flags (Element::draw_flags) ---------------------------------------

// Pure black (0, 0, 0) pixels of the element's bitmap are not drawn, so the
// shape stands on whatever lies below it.
constexpr u32 kDrawBlackTransparent = 0x1;
// Two further bits the gauges store as they were made. This host draws an
// element alike with or without them.
constexpr u32 kDrawFlag2 = 0x2;
constexpr u32 kDrawFlag4 = 0x4;
// Set by a gauge on an element the host must leave undrawn; its children are
// still drawn. Never set in a stored record.
constexpr u32 kHiddenFlag = 0x40000000u;

// The combinations the gauges store, named by what carries them.
constexpr u32 kBackgroundDrawFlags = kDrawBlackTransparent | kDrawFlag4;            // 5
constexpr u32 kOverlayDrawFlags = kDrawBlackTransparent | kDrawFlag2 | kDrawFlag4;  // 7: moving images,
                                                                                    // pointers, covers
constexpr u32 kReferenceBugDrawFlags = kDrawBlackTransparent | kDrawFlag2;          // 3
constexpr u32 kTextDrawFlags = kDrawFlag2 | kDrawFlag4;                             // 6: black is drawn

// --- Mouse areas (MouseArea::flags and cursor) ------------------------------

// The mouse events on which the host calls an area's handler. This host calls
// the handler of every area once when the button goes down on it, and, where
// kMouseRepeatWhileHeld is set, again and again while the button stays held
// there, as a cockpit knob keeps turning.
constexpr u32 kMouseOnClick = 0x00200000;
constexpr u32 kMouseRepeatWhileHeld = 0x20000000;
constexpr u32 kClickAndHoldMouseFlags = kMouseOnClick | kMouseRepeatWhileHeld;  // 0x20200000

// Cursors a row asks the host to show over it.
constexpr s32 kNoCursor = -1;     // regions, region ends and the list end
constexpr s32 kRaiseCursor = 1;   // an area that raises a value
constexpr s32 kLowerCursor = 2;   // an area that lowers one

// --- Failures (FailureRecord) -----------------------------------------------

// The simulated instrument failures an element can list by key.
constexpr u32 kAirspeedIndicatorFailure = 6;  // the airspeed indicator itself has failed
constexpr u32 kPitotStaticFailure = 3;        // the pitot-static system is blocked
// What the host does to an element while a key it lists with this action is
// failed: the element stops following its value and stays as last drawn.
constexpr u32 kFreezeAction = 1;

// --- Files in the host's working folder --------------------------------------

// Corvane's reference speed bugs and shared panel variables, one text line,
// kept from one flight to the next.
inline constexpr const char* kBugSettingsFile = "737aspdbugs.txt";

}  // namespace gauge
