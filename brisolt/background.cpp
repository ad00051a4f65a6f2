// The engine display's background, root of Brisolt's element tree.
#include "brisolt.h"

namespace brisolt {

namespace {

// The fourteen text fields, drawn over the background. The fuel-flow fields
// stand before the endurance field, so a host that updates the list in order
// has refreshed their values when the endurance sums them.
Element* engine_readouts[] = {
    &n1_readout[0].element,        &n1_readout[1].element,        &n1_readout[2].element,
    &n1_readout[3].element,        &fuel_flow_readout[0].element, &fuel_flow_readout[1].element,
    &fuel_flow_readout[2].element, &fuel_flow_readout[3].element, &n2_readout[0].element,
    &n2_readout[1].element,        &n2_readout[2].element,        &n2_readout[3].element,
    &total_fuel_readout.element,   &endurance_readout.element,    nullptr,
};
static_assert(sizeof(engine_readouts) / sizeof(engine_readouts[0]) == 3 * kEngineCount + 2 + 1);

}  // namespace

constinit StaticImage engine_background = {
    .element = {
        .kind = kStaticImage,
        .image_id = 4096,
        .position = {0, 0},
        .pivot = {0, 0},
        .gauge = &gauge_header,
        .children = engine_readouts,
        .failures = nullptr,
        .draw_flags = kBackgroundDrawFlags,
    },
    .image = nullptr,
};

constinit Element* root_element = &engine_background.element;

}  // namespace brisolt
