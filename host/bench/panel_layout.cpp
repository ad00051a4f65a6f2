/*
 * Keeps one slot per placed gauge, holding its position and scale. From each slot it derives where
 * the gauge stands on the panel and on the zoomed drawn panel, and which gauge pixel lies under a
 * drawn pixel. place checks its options, loads the gauge through the Panel, fixes its scale and
 * checks the sizes at once. arrange later fills in places for unpositioned gauges; rect() throws
 * until a gauge has one. set_zoom multiplies every drawn place and size, and compose and
 * compose_area paint the gauges' last frames in slot order over the background.
 */
#include "panel_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "host_error.h"
#include "panel.h"
#include "scaling.h"

namespace host {

namespace {

int scaled(int pixels, double scale) { return static_cast<int>(std::lround(pixels * scale)); }

// The renderer zooms by whole numbers: a gauge is drawn at the next whole
// zoom up from its scale (a hair above a whole number counts as that
// number), and its picture scaled down to the placed size when the panel is
// composed.
double whole_zoom(double scale) { return std::max(1.0, std::ceil(scale - 1e-9)); }

}  // namespace

Gauge& PanelLayout::place(const std::string& module_path, const std::string& gauge_name, std::optional<int> x,
                          std::optional<int> y, std::optional<double> width_mm, std::optional<int> zoom) {
    if (x.has_value() != y.has_value())
        throw HostError(gauge_name + ": a position needs both x and y");
    if (width_mm && !(*width_mm > 0 && std::isfinite(*width_mm)))
        throw HostError(gauge_name + ": the width must be a positive number of millimetres");
    if (zoom && (*zoom < 1 || width_mm)) throw HostError(gauge_name + ": the zoom must be a whole number from 1 on, without a width");
    Gauge& gauge = panel_.place(module_path, gauge_name);
    const double default_mm = gauge.header().default_width_mm;
    LayoutSlot slot;
    slot.gauge = &gauge;
    slot.x = x;
    slot.y = y;
    // Zoom 3 with an 83 mm default gives scale 3 and 249 mm. Without a zoom, 166 mm over an 83 mm
    // default gives scale 2; a default of 0 or less keeps scale 1.
    if (zoom) {
        slot.scale = *zoom;
        slot.width_mm = default_mm * *zoom;
    } else {
        slot.width_mm = width_mm ? *width_mm : default_mm;
        slot.scale = (width_mm && default_mm > 0) ? *width_mm / default_mm : 1.0;
    }
    check_size(slot);
    // The gauge renders at the whole zoom, and compose scales its frame down to the placed size.
    gauge.set_draw_zoom(static_cast<int>(whole_zoom(slot.scale)));
    slots_.push_back(slot);
    return gauge;
}

// Returns early, without moving the next place, while the gauge reports no bitmap size. Otherwise
// it checks the picture at its whole zoom, then the panel out to the gauge's far corner, standing
// an unpositioned gauge right of the last one as arrange() does.
void PanelLayout::check_size(const LayoutSlot& slot) {
    const Gauge& gauge = *slot.gauge;
    const auto bitmap = gauge.bitmap_size();
    if (!bitmap) return;
    const auto [width, height] = *bitmap;
    const double drawn_zoom = whole_zoom(slot.scale);
    char width_text[32];
    std::snprintf(width_text, sizeof width_text, "%g", slot.width_mm);
    // Clamped at 1e15 so that huge scales still convert to an integer in range.
    const std::string zoom_text = std::to_string(static_cast<long long>(std::min(drawn_zoom, 1e15)));
    check_picture_size(std::llround(std::min(width * drawn_zoom, 1e15)), std::llround(std::min(height * drawn_zoom, 1e15)),
                       gauge.name() + (drawn_zoom == slot.scale ? " at zoom " + zoom_text
                                                                : std::string(" at width ") + width_text +
                                                                      " mm (drawn at zoom " + zoom_text + ")"));
    // Where the gauge will stand: at its position, or right of the one before.
    const long long left = slot.x ? *slot.x : next_left_;
    const long long top = slot.y ? *slot.y : next_top_;
    const long long right = left + std::llround(width * slot.scale);
    const long long bottom = top + std::llround(height * slot.scale);
    // A gauge placed left of or above the origin can give a negative corner, which counts as 0.
    check_picture_size(std::max(0LL, right), std::max(0LL, bottom),
                       "the panel with " + gauge.name() + " at (" + std::to_string(left) + ", " +
                           std::to_string(top) + ")");
    // A gauge at an explicit position also moves the next place, so the next unpositioned gauge
    // stands right of it.
    next_left_ = right + kGap;
    next_top_ = top;
}

// Walks the slots in placement order. An unpositioned gauge goes kGap right of the previous
// gauge's rectangle, tops aligned: after a 181-wide gauge at (0, 0), the next stands at x 191.
void PanelLayout::arrange() {
    int next_x = 0;
    int top = 0;
    for (auto& slot : slots_) {
        if (!slot.x) {
            slot.x = next_x;
            slot.y = top;
        }
        const PanelRect area = rect(slot);
        next_x = area.x + area.width + kGap;
        top = area.y;
    }
}

const LayoutSlot& PanelLayout::slot(const std::string& gauge_name) const {
    // The first slot with that name wins.
    for (const auto& slot : slots_)
        if (slot.gauge->name() == gauge_name) return slot;
    throw HostError("panel: no gauge named \"" + gauge_name + "\" is placed");
}

PanelRect PanelLayout::rect(const LayoutSlot& slot) const {
    if (!slot.x) throw HostError(slot.gauge->name() + ": the gauge has no place on the panel yet");
    ElementTree& tree = slot.gauge->tree();
    return {*slot.x, *slot.y, scaled(tree.width(), slot.scale), scaled(tree.height(), slot.scale)};
}

CanvasRect PanelLayout::bounds(PanelRect (PanelLayout::*rect_of)(const LayoutSlot&) const) const {
    // Starts at 0, so an empty layout is 0 by 0, and gauges at negative positions never widen it
    // to the left or top.
    int right = 0;
    int bottom = 0;
    for (const auto& slot : slots_) {
        const PanelRect area = (this->*rect_of)(slot);
        right = std::max(right, area.x + area.width);
        bottom = std::max(bottom, area.y + area.height);
    }
    return {0, 0, right, bottom};
}

int PanelLayout::width() const { return bounds(&PanelLayout::rect).width; }
int PanelLayout::height() const { return bounds(&PanelLayout::rect).height; }

std::optional<GaugePoint> PanelLayout::gauge_at(int panel_x, int panel_y) const {
    // Searches from the last-placed slot back, so a later gauge, drawn on top, wins. It skips
    // gauges that are not installed or have no place yet.
    for (auto slot = slots_.rbegin(); slot != slots_.rend(); ++slot) {
        if (!slot->gauge->installed() || !slot->x) continue;
        const PanelRect area = drawn_rect(*slot);
        if (!area.contains(panel_x, panel_y)) continue;
        const int x = static_cast<int>(std::floor((panel_x - area.x) / (slot->scale * zoom_)));
        const int y = static_cast<int>(std::floor((panel_y - area.y) / (slot->scale * zoom_)));
        ElementTree& tree = slot->gauge->tree();
        // The min keeps a click on the rounded-up last drawn pixel within the gauge's last pixel.
        return GaugePoint{slot->gauge, std::min(x, tree.width() - 1), std::min(y, tree.height() - 1)};
    }
    return std::nullopt;
}

}  // namespace host

namespace host {

void PanelLayout::set_zoom(int zoom) {
    if (zoom < 1) throw HostError("panel: zoom " + std::to_string(zoom) + " is not a whole number of 1 or more");
    zoom_ = zoom;
    // Each gauge's whole zoom is found anew: scale 0.5 at zoom 3 gives 1.5, drawn at 2.
    for (const auto& slot : slots_) slot.gauge->set_draw_zoom(static_cast<int>(whole_zoom(slot.scale * zoom)));
}

PanelRect PanelLayout::drawn_rect(const LayoutSlot& slot) const {
    const PanelRect area = rect(slot);
    ElementTree& tree = slot.gauge->tree();
    // A gauge 181 wide at scale 1 and x 191 becomes, at zoom 2, x 382 and width 362.
    return {area.x * zoom_, area.y * zoom_, scaled(tree.width(), slot.scale * zoom_),
            scaled(tree.height(), slot.scale * zoom_)};
}

int PanelLayout::drawn_width() const { return bounds(&PanelLayout::drawn_rect).width; }
int PanelLayout::drawn_height() const { return bounds(&PanelLayout::drawn_rect).height; }

PanelRect PanelLayout::drawn_area_of(const LayoutSlot& slot, const CanvasRect& changed) const {
    const Canvas& frame = slot.gauge->frame();
    // An empty change or a gauge with no frame yet shows nowhere.
    if (changed.empty() || frame.empty()) return {};
    const PanelRect area = drawn_rect(slot);
    // When the frame is exactly the drawn size, changed pixels map one to one.
    if (frame.width() == area.width && frame.height() == area.height)
        return intersection({area.x + changed.x, area.y + changed.y, changed.width, changed.height}, area);
    // Every target pixel whose share of the frame can reach the changed
    // pixels (with a pixel to spare on either side).
    const double sx = static_cast<double>(frame.width()) / area.width;
    const double sy = static_cast<double>(frame.height()) / area.height;
    // Dividing by sx, frame pixels per drawn pixel, maps frame columns back. A 362-wide frame in a
    // 272-wide place gives sx ≈ 1.331; changed x 100, width 10 gives left 74 - 2 = 72 and right 83
    // + 2 = 85.
    const int left = static_cast<int>(std::floor((changed.x - 0.5) / sx)) - 2;
    const int right = static_cast<int>(std::ceil((changed.x + changed.width - 0.5) / sx)) + 2;
    const int top = static_cast<int>(std::floor((changed.y - 0.5) / sy)) - 2;
    const int bottom = static_cast<int>(std::ceil((changed.y + changed.height - 0.5) / sy)) + 2;
    return intersection({area.x + left, area.y + top, right - left, bottom - top}, area);
}

void PanelLayout::compose_area(Canvas& canvas, const PanelRect& area, Rgb background) const {
    const PanelRect clip = intersection(area, {0, 0, canvas.width(), canvas.height()});
    // An area wholly off the canvas leaves it untouched.
    if (clip.width <= 0) return;
    // The background goes down first, then every gauge's frame within the clip, so overlapping
    // gauges are redrawn and later ones stay on top.
    for (int y = clip.y; y < clip.y + clip.height; ++y) std::fill_n(canvas.row(y) + clip.x, clip.width, background);
    for (const auto& slot : slots_) {
        const Canvas& frame = slot.gauge->frame();
        if (frame.empty()) continue;
        draw_scaled(canvas, frame, drawn_rect(slot), background, clip);
    }
}

Canvas PanelLayout::compose(Rgb background) const {
    Canvas canvas(drawn_width(), drawn_height(), background);
    compose_area(canvas, {0, 0, canvas.width(), canvas.height()}, background);
    return canvas;
}

}  // namespace host
