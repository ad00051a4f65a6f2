// Records shared between the files of the Brisolt gauge.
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
