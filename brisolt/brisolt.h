// Brisolt: a four-engine display. Records shared between the files of the
// gauge.
//
// Inputs
//   Host variables (tokens, meanings.h), for engines k = 1 to 4 left to right:
//     engine_n1_token(k)         kPercentUnitsPerHundred to 100 %  N1 bar and readout
//     engine_fuel_flow_token(k)  pounds per hour                   fuel-flow bar and readout
//     engine_n2_token(k)         kPercentUnitsPerHundred to 100 %  N2 bar and readout
//     kTotalFuelToken            pounds                            total fuel, and with the
//                                                                  four fuel flows, endurance
//   Clicks: none. Four help regions (engine_help_areas) give the host help
//     ids only.
// Outputs
//   The element tree from engine_background: twelve bars and fourteen text
//     fields (gauge header version 610, 100 mm wide).
//   No key event, named variable or file.
#pragma once

#include "../frame/module.h"

namespace brisolt {

using namespace gauge;

// Four engines (kEngineCount), one column of the display each: column k
// shows engine k.

// The background: root of the element tree. Its children are the fourteen
// text fields; the first of them, n1_readout[0], carries the twelve bars.
extern StaticImage engine_background;
extern Element* root_element;

// The text fields; index k - 1 holds the field of engine k.
extern TextField n1_readout[kEngineCount];
extern TextField fuel_flow_readout[kEngineCount];
extern TextField n2_readout[kEngineCount];
extern TextField total_fuel_readout;
extern TextField endurance_readout;

// The bars; index k - 1 holds the bar of engine k.
extern MovingImage n1_bar[kEngineCount];
extern MovingImage fuel_flow_bar[kEngineCount];
extern MovingImage n2_bar[kEngineCount];

// The text callbacks, one per field. Each writes its own field's text and
// returns the number it has formatted. Engine callbacks are instantiated for
// engines 1 to 4.
template <int engine> double GAUGE_CALL n1_text(double value);
template <int engine> double GAUGE_CALL fuel_flow_text(double value);
template <int engine> double GAUGE_CALL n2_text(double value);
double GAUGE_CALL total_fuel_text(double value);
double GAUGE_CALL endurance_text(double value);

// Brisolt's one mouse-area list: help regions only, no handler.
extern MouseArea engine_help_areas[];

}  // namespace brisolt
