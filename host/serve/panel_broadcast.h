// What every browser is sent after the flight's cycles: the panel's
// picture kept up to date by a PanelPicture of the browsers' own, the
// rectangles its gauges redrew sent as changes to what the browsers show,
// and the lines of values and of the feed beside it, those that changed.
//
// A browser that has every update since its last whole panel shows exactly
// the picture kept here; a new one, or one that fell behind, is sent the
// whole panel as it stands.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "canvas.h"
#include "panel_layout.h"
#include "panel_picture.h"

namespace host {

class PanelBroadcast {
public:
    using Lines = std::function<std::vector<std::string>()>;

    PanelBroadcast(const PanelLayout& layout, int rate_hz, Lines lines);

    // After cycle `cycle`: the picture and the lines brought up to date;
    // the update for the browsers that show what was sent before, or null
    // when nothing they show changed.
    std::shared_ptr<const std::string> update(long cycle);
    // The whole panel and every line as they stand, made once for each cycle.
    std::shared_ptr<const std::string> whole();

    const Canvas& canvas() const { return picture_.canvas(); }

private:
    PanelPicture picture_;
    int rate_hz_;
    Lines lines_of_;
    Canvas shown_;  // what a browser that has every update shows
    std::vector<std::string> lines_;
    long cycle_ = 0;
    double made_ms_ = 0;
    std::shared_ptr<const std::string> whole_;
};

}  // namespace host
