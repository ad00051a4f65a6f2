// The drawn panel kept up to date from frame to frame, redrawing only where
// a gauge's frame changed.
//
// Each gauge's renderer tells the part of its frame that its last frame
// redrew and how many frames it has drawn (frame_renderer.h). A gauge that
// drew one frame since the last update brings back the panel's part that
// shows what that frame redrew; one that drew several, its whole place; one
// that drew none, nothing. A panel of another size is composed anew.
#pragma once

#include <vector>

#include "canvas.h"
#include "panel_layout.h"

namespace host {

class PanelPicture {
public:
    explicit PanelPicture(const PanelLayout& layout, Rgb background = kPanelColour)
        : layout_(layout), background_(background) {}

    // Brings the picture up to date with the gauges' last frames; returns
    // the parts of the drawn panel it redrew.
    const std::vector<PanelRect>& update();
    const Canvas& canvas() const { return canvas_; }

private:
    const PanelLayout& layout_;
    Rgb background_;
    Canvas canvas_;
    std::vector<long> frames_seen_;  // per slot, its gauge's frame count when last shown
    std::vector<PanelRect> redrawn_;
};

}  // namespace host
