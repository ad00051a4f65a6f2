// The simulated aircraft as the gauges see it: values by token, and the key
// events that change them.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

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

// The listener hears every key event once, after the event has changed the
// simulation (a live feed reads the new command speed from it), and hears
// nothing once removed.
TEST(SimulationState, KeyEventListenerHearsEachEventAfterItIsApplied) {
    host::SimulationState simulation;
    std::vector<std::pair<std::uint32_t, double>> heard;
    simulation.set_key_event_listener([&](const host::KeyEvent& event) {
        heard.push_back({event.event_id, simulation.value(gauge::kCommandSpeedToken)});
        EXPECT_EQ(event.value, event.event_id == gauge::kCommandSpeedKeyEvent ? 262 : 7);
    });
    simulation.apply_key_event(gauge::kCommandSpeedKeyEvent, 262);
    simulation.apply_key_event(12345, 7);
    simulation.set_key_event_listener({});
    simulation.apply_key_event(gauge::kCommandSpeedKeyEvent, 263);
    const std::vector<std::pair<std::uint32_t, double>> expected = {{gauge::kCommandSpeedKeyEvent, 262.0},
                                                                      {12345u, 262.0}};
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(simulation.value(gauge::kCommandSpeedToken), 263.0);
}

}  // namespace
