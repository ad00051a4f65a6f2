/*
 * PanelPicture::update compares each slot's renderer frame count with the count it last saw, and
 * recomposes only the matching parts of its kept canvas. A change in the number of slots or in the
 * drawn size rebuilds the whole canvas and marks all of it redrawn.
 */
#include "panel_picture.h"

namespace host {

const std::vector<PanelRect>& PanelPicture::update() {
    redrawn_.clear();
    const auto& slots = layout_.slots();
    const bool same_panel = frames_seen_.size() == slots.size() && canvas_.width() == layout_.drawn_width() &&
                            canvas_.height() == layout_.drawn_height();
    if (!same_panel) {
        canvas_ = layout_.compose(background_);
        frames_seen_.clear();
        for (const auto& slot : slots) frames_seen_.push_back(slot.gauge->renderer().frames());
        redrawn_.push_back({0, 0, canvas_.width(), canvas_.height()});
        return redrawn_;
    }
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const FrameRenderer& renderer = slots[i].gauge->renderer();
        const long frames = renderer.frames();
        if (frames == frames_seen_[i]) continue;
        // With exactly one new frame, the renderer's changed area is known, so only that part is
        // redrawn. Any other new count redraws the gauge's whole drawn place.
        const PanelRect area = frames == frames_seen_[i] + 1 ? layout_.drawn_area_of(slots[i], renderer.changed_area())
                                                              : layout_.drawn_rect(slots[i]);
        frames_seen_[i] = frames;
        if (area.width > 0 && area.height > 0) redrawn_.push_back(area);
    }
    for (const PanelRect& area : redrawn_) layout_.compose_area(canvas_, area, background_);
    return redrawn_;
}

}  // namespace host
