// The simulated aircraft as the gauges see it: values by token, and the key
// events that change them.
#include <gtest/gtest.h>

#include "simulation_state.h"

namespace {

TEST(SimulationState, CommandSpeedKeyEventSetsToken116) {
    host::SimulationState simulation;
    simulation.set(116, 250.0);
    simulation.apply_key_event(66037, 251);
    EXPECT_EQ(simulation.value(116), 251.0);
    simulation.apply_key_event(12345, 7);
    EXPECT_EQ(simulation.value(116), 251.0);
    ASSERT_EQ(simulation.key_events().size(), 2u);
}

}  // namespace
