/*
 * Brings a gauge's canvas up to date by preparing one fast drawing per element, taking each
 * element's current look, and redrawing only the region where looks changed. draw rebuilds the
 * drawings when the tree's elements differ, decides whether the whole canvas must be redrawn,
 * collects the changed region through take_look, and hands it to paint. paint clears the region to
 * black around the root and lets every element draw clipped to it. valid_ carries from one frame
 * to the next whether the canvas still holds a complete frame.
 */
#include "frame_renderer.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "drawing_precision.h"
#include "element_kinds.h"
#include "host_error.h"

namespace host {

namespace {

// Clears the pixels [from, to) of row y; an empty or reversed span writes nothing.
void fill_black(Canvas& canvas, int y, int from, int to) {
    if (from < to) std::memset(static_cast<void*>(canvas.row(y) + from), 0, (to - from) * sizeof(Rgb));
}

}  // namespace

void FrameRenderer::forget() {
    elements_.clear();
    valid_ = false;
}

void FrameRenderer::draw(Canvas& canvas, const ElementTree& tree, int zoom) {
    if (zoom < 1) throw HostError("render: zoom " + std::to_string(zoom) + " is not a whole number of 1 or more");
    const DrawingPrecision precision;
    const std::vector<ElementState>& states = tree.elements();
    // The drawings are reused only while the tree holds the same element pointers in the same
    // order; any difference rebuilds them all and forces a full redraw.
    bool same_tree = elements_.size() == states.size();
    for (std::size_t i = 0; same_tree && i < states.size(); ++i) same_tree = elements_[i]->element() == states[i].element;
    if (!same_tree) {
        elements_.clear();
        elements_.reserve(states.size());
        for (const ElementState& state : states) {
            const ElementKind* kind = element_kind(*state.element);
            if (!kind) throw HostError("render: element of unknown kind " + std::to_string(state.element->kind));
            elements_.push_back(kind->fast_drawing(state));
        }
        valid_ = false;
    }
    const int width = tree.width() * zoom;
    const int height = tree.height() * zoom;
    if (canvas.width() != width || canvas.height() != height) {
        canvas.reset(width, height);
        valid_ = false;
    }
    if (zoom != zoom_) valid_ = false;
    const bool everything = !valid_;
    valid_ = false;  // until this frame is drawn to the end
    if (everything) {
        // Every look is taken afresh; nothing is compared with the last one.
        for (auto& element : elements_) element->forget_look();
    }

    region_.reset(width, height);
    // When everything is redrawn, what changed needs no record.
    CanvasRegion* changes = everything ? nullptr : &region_;
    // Null is passed for changes when everything is redrawn, since the region is filled whole just
    // after.
    for (std::size_t i = 0; i < states.size(); ++i) elements_[i]->take_look(states[i], zoom, width, height, changes);
    if (everything) region_.add_all();
    zoom_ = zoom;
    // changed_ is the region's bounding rectangle; when it is empty, paint is skipped and the
    // canvas keeps the last frame.
    changed_ = region_.bounds();
    if (!region_.empty()) paint(canvas, states, zoom);
    // Reached only when nothing above threw, so a frame that failed part way makes the next one
    // draw everything.
    valid_ = true;
    ++frames_;
}

void FrameRenderer::paint(Canvas& canvas, const std::vector<ElementState>& states, int zoom) {
    // Black first, as on a fresh canvas, except under the background: the
    // root is drawn first, onto black, with every one of its pixels.
    const CanvasRect root = elements_.front()->image_rect();
    // Rows outside the root's rectangle are cleared whole; within its rows only the parts left and
    // right of it are. For example, with the root at x 0 to 99, a run from 90 to 120 clears only
    // 100 to 120.
    for (int y = region_.first_row(); y <= region_.last_row(); ++y)
        for (const Span& run : region_.row(y)) {
            if (y < root.y || y >= root.y + root.height) {
                fill_black(canvas, y, run.begin, run.end);
            } else {
                fill_black(canvas, y, run.begin, std::min(run.end, root.x));
                fill_black(canvas, y, std::max(run.begin, root.x + root.width), run.end);
            }
        }
    // The last argument marks the root, which is drawn first, over every pixel under it.
    for (std::size_t i = 0; i < states.size(); ++i) elements_[i]->draw(canvas, region_, states[i], zoom, i == 0);
}

}  // namespace host
