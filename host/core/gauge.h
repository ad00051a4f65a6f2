// One gauge placed on the panel: its module, its header, and the host's
// state of its element tree and mouse areas between install and kill.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "canvas.h"
#include "element_tree.h"
#include "frame_renderer.h"
#include "module_library.h"
#include "mouse_areas.h"

namespace host {

class Panel;

class Gauge {
public:
    Gauge(Panel& panel, std::shared_ptr<ModuleLibrary> library, gauge::GaugeHeader& header);

    const std::string& name() const { return name_; }
    gauge::GaugeHeader& header() const { return header_; }
    ModuleLibrary& library() const { return *library_; }
    // The whole-number zoom its frames are drawn at (1 at first): each of
    // the gauge's pixels becomes draw_zoom x draw_zoom pixels of its frame.
    // Where the gauge stands on a panel is the panel layout's concern.
    int draw_zoom() const { return draw_zoom_; }
    void set_draw_zoom(int zoom) { draw_zoom_ = zoom; }

    // The gauge's routines, each run as the panel's current gauge. A service
    // misuse found during the routine is thrown as HostError after it returns.
    gauge::u32 query();
    void install();
    void initialize();
    void update();
    void generate(gauge::u32 phase);
    void draw();
    void kill();

    // install, initialize, then one update, generate and draw: the gauge as
    // a panel shows it when it appears.
    void start();

    // Calls the handler of the innermost registered area at gauge pixel
    // (x, y) and returns that area; nothing when no registered area is there.
    const MouseNode* click(int x, int y);

    // The size of the gauge's background bitmap (its size in pixels at
    // zoom 1), read from the module's static element records and resources
    // without running any routine of the gauge; nothing when they lead to
    // no bitmap (install then reports what is wrong).
    std::optional<std::pair<int, int>> bitmap_size() const;

    bool installed() const { return tree_.has_value(); }
    ElementTree& tree();
    MouseAreas* mouse_areas() { return mouse_areas_ ? &*mouse_areas_ : nullptr; }
    int draw_count() const { return draw_count_; }
    // What the last plot_elements drew, at the draw zoom (empty
    // before the first draw).
    const Canvas& frame() const { return frame_; }
    // Draws the frames, keeping what it needs to redraw only what changed.
    FrameRenderer& renderer() { return renderer_; }
    const FrameRenderer& renderer() const { return renderer_; }

    // Used by the services.
    std::optional<ElementTree>& tree_slot() { return tree_; }
    std::optional<MouseAreas>& mouse_area_slot() { return mouse_areas_; }
    void count_draw() { ++draw_count_; }
    Canvas& frame_to_draw() { return frame_; }

private:
    template <typename Call>
    auto run(const char* routine, Call call);

    Panel& panel_;
    std::shared_ptr<ModuleLibrary> library_;
    gauge::GaugeHeader& header_;
    std::string name_;
    int draw_zoom_ = 1;
    std::optional<ElementTree> tree_;
    std::optional<MouseAreas> mouse_areas_;
    int draw_count_ = 0;
    Canvas frame_;
    FrameRenderer renderer_;
};

}  // namespace host
