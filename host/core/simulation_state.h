// The simulated aircraft as the gauges see it: host variable values by token,
// and the key events the gauges have sent.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "failures.h"

namespace host {

struct KeyEvent {
    std::uint32_t event_id;
    std::int32_t value;
};

class SimulationState {
public:
    // Value of a token; a token never set reads 0.
    double value(std::uint32_t token) const;
    void set(std::uint32_t token, double value);

    // A key event from a gauge. gauge::kCommandSpeedKeyEvent sets what
    // gauge::kCommandSpeedToken reads, as the simulator's autopilot would;
    // then the listener, if any, hears of it.
    void apply_key_event(std::uint32_t event_id, std::int32_t value);
    const std::vector<KeyEvent>& key_events() const { return key_events_; }
    void clear_key_events() { key_events_.clear(); }

    // Who else hears the gauges' key events (a live feed sends them on to
    // the simulator it follows). It runs inside the gauge's routine or
    // handler that sent the event, so it must not throw. One listener at a
    // time; an empty function removes it.
    using KeyEventListener = std::function<void(const KeyEvent& event)>;
    void set_key_event_listener(KeyEventListener listener) { key_event_listener_ = std::move(listener); }

    // The instrument failures in force (failures.h).
    Failures& failures() { return failures_; }
    const Failures& failures() const { return failures_; }

private:
    std::map<std::uint32_t, double> values_;
    std::vector<KeyEvent> key_events_;
    KeyEventListener key_event_listener_;
    Failures failures_;
};

}  // namespace host
