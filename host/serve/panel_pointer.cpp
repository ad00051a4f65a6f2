/*
 * Turns one browser's pointer commands into the calls the window's mouse would make. press clicks
 * the gauge under the pixel in gauge coordinates and keeps the point only for a repeating area.
 * Because the start time is never reset, before_cycle clicks on every cycle once the delay has
 * passed.
 */
#include "panel_pointer.h"

#include "gauge.h"
#include "mouse_areas.h"

namespace host {

void PanelPointer::press(int x, int y, Clock::time_point now) {
    // A new press always ends an earlier hold, even outside every gauge.
    held_.reset();
    const auto point = layout_.gauge_at(x, y);
    if (!point) return;
    const MouseNode* area = point->gauge->click(point->x, point->y);
    if (area && (area->row->flags & gauge::kMouseRepeatWhileHeld) != 0) held_ = Held{*point, now};
}

void PanelPointer::before_cycle(Clock::time_point now) {
    if (held_ && now - held_->since >= kRepeatDelay) held_->point.gauge->click(held_->point.x, held_->point.y);
}

bool PanelPointer::move(int x, int y) {
    int cursor = -1;
    std::uint32_t help_id = 0;
    if (const auto point = layout_.gauge_at(x, y); point && point->gauge->mouse_areas()) {
        cursor = point->gauge->mouse_areas()->cursor_at(point->x, point->y);
        help_id = point->gauge->mouse_areas()->help_id_at(point->x, point->y);
    }
    const bool changed = cursor != cursor_ || help_id != help_id_;
    cursor_ = cursor;
    help_id_ = help_id;
    return changed;
}

}  // namespace host
