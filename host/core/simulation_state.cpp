/*
 * Keeps host variable values in an ordered map by token and logs each key event in arrival order;
 * value() reads an absent token as 0 without inserting it.
 */
#include "simulation_state.h"

#include "panel_services.h"

namespace host {

double SimulationState::value(std::uint32_t token) const {
    auto it = values_.find(token);
    return it == values_.end() ? 0.0 : it->second;
}

void SimulationState::set(std::uint32_t token, double value) { values_[token] = value; }

void SimulationState::apply_key_event(std::uint32_t event_id, std::int32_t value) {
    key_events_.push_back({event_id, value});
    if (event_id == gauge::kCommandSpeedKeyEvent) set(gauge::kCommandSpeedToken, value);
    // The listener is handed the entry already stored in the log, which is why push_back comes
    // first.
    if (key_event_listener_) key_event_listener_(key_events_.back());
}

}  // namespace host
