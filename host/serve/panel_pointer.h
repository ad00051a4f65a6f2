// One browser's pointer on the panel, as the window's mouse: a press calls
// the handler of the gauge's area under it once; held on an area whose
// flags carry gauge::kMouseRepeatWhileHeld, it calls it again before every
// update from half a second on. Hovering tells the area's cursor and the
// region's help id.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "panel_layout.h"

namespace host {

class PanelPointer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kRepeatDelay{500};

    explicit PanelPointer(const PanelLayout& layout) : layout_(layout) {}

    // The button pressed at panel pixel (x, y).
    void press(int x, int y, Clock::time_point now);
    void release() { held_.reset(); }
    // Before each update: a held area's handler again once it has been held long enough.
    void before_cycle(Clock::time_point now);
    // The pointer at (x, y); true when its cursor or help id changed.
    bool move(int x, int y);

    int cursor() const { return cursor_; }                 // -1 where no area is
    std::uint32_t help_id() const { return help_id_; }    // 0 where no region has one

private:
    struct Held {
        GaugePoint point;
        Clock::time_point since;
    };

    const PanelLayout& layout_;
    std::optional<Held> held_;
    int cursor_ = -1;
    std::uint32_t help_id_ = 0;
};

}  // namespace host
