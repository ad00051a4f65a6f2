// Several gauges on one panel: where each stands and how large it is drawn.
//
// A gauge is placed by its gauge name at a position in panel pixels and with
// a width in millimetres. Its header's default width in millimetres is the
// width at which the gauge shows its bitmaps pixel for pixel (scale 1), so a
// gauge placed without a width is drawn at its bitmap size, and one placed
// with width W is drawn W / default-width times as large: Corvane (83 mm,
// 181 pixels) placed 166 mm wide is 362 pixels wide. Each gauge thus keeps
// its own pixels per millimetre, the density its artwork was drawn for.
//
// A gauge placed without a position stands right of the gauge placed before
// it, tops aligned, kGap pixels apart; its place is known once the gauges are
// installed and their bitmap sizes are known (arrange()).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "canvas.h"
#include "gauge.h"

namespace host {

class Panel;

// The panel's own colour, behind and between the gauges.
constexpr Rgb kPanelColour = {52, 56, 60};

// A rectangle of the panel, in panel pixels.
using PanelRect = CanvasRect;

// Where one gauge stands and how large it is drawn: the layout alone keeps
// it; the gauge itself knows only the whole zoom its frames are drawn at.
struct LayoutSlot {
    Gauge* gauge = nullptr;
    std::optional<int> x;  // panel pixels; unset until arrange() for an unpositioned gauge
    std::optional<int> y;
    double width_mm = 0;   // as placed (the header's default width when none was given)
    double scale = 1;      // panel pixels per gauge pixel
};

// A point of a gauge, in the gauge's own pixels (those of its background bitmap).
struct GaugePoint {
    Gauge* gauge = nullptr;
    int x = 0;
    int y = 0;
};

class PanelLayout {
public:
    static constexpr int kGap = 10;

    explicit PanelLayout(Panel& panel) : panel_(panel) {}

    // Loads the module (if not yet loaded) and places its gauge, at its
    // default width, at `width_mm`, or `zoom` times its bitmap size. Throws
    // HostError for a width or zoom that is not positive, and for a gauge
    // the host cannot draw: one whose picture at its zoom, or the panel out
    // to its edges, would pass kLargestPicture (found from its bitmap size
    // before any of its routines runs).
    Gauge& place(const std::string& module_path, const std::string& gauge_name, std::optional<int> x = {},
                 std::optional<int> y = {}, std::optional<double> width_mm = {}, std::optional<int> zoom = {});

    // Gives every unpositioned gauge its place; needs their bitmap sizes, so
    // every gauge must be installed.
    void arrange();

    const std::vector<LayoutSlot>& slots() const { return slots_; }
    const LayoutSlot& slot(const std::string& gauge_name) const;

    // Where the gauge stands on the panel and how large it is drawn there.
    PanelRect rect(const LayoutSlot& slot) const;
    // The panel's size: just past the right-most and lowest gauge.
    int width() const;
    int height() const;

    // The zoom at which the panel is drawn (1 at first): every place and
    // size on the drawn panel is `zoom` times as large, and every gauge is
    // drawn at the next whole zoom up of its scale times `zoom` (gauges
    // placed later are drawn for zoom 1 until the zoom is set again).
    void set_zoom(int zoom);
    int zoom() const { return zoom_; }
    // Where the gauge stands on the drawn panel and how large it is drawn
    // there, in drawn pixels (at zoom 1 the same as rect()); the drawn
    // panel's size.
    PanelRect drawn_rect(const LayoutSlot& slot) const;
    int drawn_width() const;
    int drawn_height() const;

    // The gauge pixel under a pixel of the drawn panel (gauges placed later
    // lie on top), or nothing where no gauge is.
    std::optional<GaugePoint> gauge_at(int panel_x, int panel_y) const;

    // The panel as last drawn, at the layout's zoom: each gauge's last
    // frame at its place and size, later gauges over earlier ones. The
    // panel's `background` shows where no gauge is and through the pure
    // black of the frames, the transparent colour of the gauges' bitmaps. A
    // frame drawn larger than the placed size is scaled down by averaging.
    Canvas compose(Rgb background = kPanelColour) const;
    // The same for `area` of `canvas` (a picture of the whole drawn panel)
    // alone.
    void compose_area(Canvas& canvas, const PanelRect& area, Rgb background = kPanelColour) const;
    // The part of the drawn panel that shows the pixels `changed` of the
    // gauge's frame.
    PanelRect drawn_area_of(const LayoutSlot& slot, const CanvasRect& changed) const;

    Panel& panel() const { return panel_; }

private:
    void check_size(const LayoutSlot& slot);
    // From the panel's top-left corner to just past the right-most and
    // lowest of the gauges' rectangles, as `rect_of` gives them.
    CanvasRect bounds(PanelRect (PanelLayout::*rect_of)(const LayoutSlot&) const) const;

    Panel& panel_;
    std::vector<LayoutSlot> slots_;
    // Where the next gauge placed without a position will stand.
    long long next_left_ = 0;
    long long next_top_ = 0;
    int zoom_ = 1;
};

}  // namespace host
