// The simulated aircraft as the gauges see it: values by token, and the key
// events that change them.
#include <gtest/gtest.h>

#include "meanings.h"
#include "simulation_state.h"

namespace {

TEST(SimulationState, CommandSpeedKeyEventSetsToken116) {
    host::SimulationState simulation;
    simulation.set(gauge::kCommandSpeedToken, 250.0);
    simulation.apply_key_event(gauge::kCommandSpeedKeyEvent, 251);
    EXPECT_EQ(simulation.value(gauge::kCommandSpeedToken), 251.0);
    simulation.apply_key_event(12345, 7);
    EXPECT_EQ(simulation.value(gauge::kCommandSpeedToken), 251.0);
    ASSERT_EQ(simulation.key_events().size(), 2u);
}

}  // namespace
