// One element as the fast renderer (frame_renderer.h) draws it: what it
// prepares once from the element's bitmaps, what the element looked like when
// it was last drawn, and its drawing restricted to a region of the canvas.
// This is what every kind shares; each kind's own part lives in its file,
// beside its plain drawing (element_kinds.h).
//
// The look (what decides the element's pixels) is taken at every frame and
// compared with the one last drawn. Every kind's look holds whether it is
// shown or hidden, its black transparency, its position and its pivot; the
// kind adds its own part (a needle's angle, a strip's offsets, a text
// field's text and style). Only when the look changed is what follows from
// it worked out again, above all the footprint: the canvas pixels the
// element can touch.
//
// Drawing gives exactly the pixels of the plain renderer (renderer.h) inside
// the region: each kind computes every coordinate and blend with the same
// operations on the same doubles as its plain drawing, and takes a short cut
// only where the result is certain without them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "bitmap.h"
#include "canvas.h"
#include "canvas_region.h"
#include "element_state.h"
#include "meanings.h"

namespace host {

class ElementDrawing {
public:
    explicit ElementDrawing(const ElementState& state) : element_(state.element) {}
    virtual ~ElementDrawing() = default;
    ElementDrawing(const ElementDrawing&) = delete;
    ElementDrawing& operator=(const ElementDrawing&) = delete;

    const gauge::Element* element() const { return element_; }
    // The next take_look takes the look as new, whatever it was.
    void forget_look() { taken_ = false; }

    // Takes the element's look as it stands. Returns true, and adds both the
    // footprint it had and the one it has now to `region` (unless null), when
    // the look differs from the one last taken (always the first time).
    bool take_look(const ElementState& state, int zoom, int canvas_width, int canvas_height, CanvasRegion* region);

    // Draws the element as last taken, inside `region` only. `onto_black`:
    // the canvas under the element is black (it is the first thing drawn),
    // so its transparent black may be drawn as black.
    void draw(Canvas& canvas, const CanvasRegion& region, const ElementState& state, int zoom,
              bool onto_black) const;

    // The canvas rectangle that a shown static image covers whole (empty
    // for any other kind, and when hidden).
    virtual CanvasRect image_rect() const { return {}; }

protected:
    // The canvas pixels the element covers: a rectangle, or the run of each
    // row from rect.y on.
    struct Footprint {
        CanvasRect rect;
        std::vector<Span> rows;
        void add_to(CanvasRegion& region) const;
    };

    bool shown() const { return look_.shown; }
    bool black_transparent() const { return look_.black_transparent; }
    const Footprint& footprint() const { return footprint_; }

    // Calls draw_row(y, runs) for each row of the footprint's rectangle that
    // holds pixels of `region`, with the region's runs in that row.
    template <typename DrawRow>
    void for_each_row(const CanvasRegion& region, DrawRow draw_row) const {
        const CanvasRect& rect = footprint_.rect;
        const int top = std::max(rect.y, region.first_row());
        const int bottom = std::min(rect.y + rect.height - 1, region.last_row());
        for (int y = top; y <= bottom; ++y)
            if (!region.row(y).empty()) draw_row(y, region.row(y));
    }

private:
    // The kind's own part of the look: takes it, and returns whether it
    // differs from the one taken before.
    virtual bool take_own_look(const ElementState& state, int zoom) = 0;
    // For a look whose shared part is as before and that is shown: whether
    // its pixels are the same even though its own part changed.
    virtual bool looks_alike(const ElementState&, int /*zoom*/) { return false; }
    // Works out what follows from a shown look, its footprint above all
    // (left empty where the element draws nothing).
    virtual void follow_look(const ElementState& state, int zoom, int canvas_width, int canvas_height,
                             Footprint& footprint) = 0;
    // Draws the shown element inside `region`, which meets its footprint.
    virtual void draw_shown(Canvas& canvas, const CanvasRegion& region, const ElementState& state, int zoom,
                            bool onto_black) const = 0;

    // What every kind's look holds.
    struct Look {
        bool shown = false;
        bool black_transparent = false;
        gauge::Point position{};
        gauge::Point pivot{};
        bool operator==(const Look& other) const;
    };
    static Look look_of(const gauge::Element& element);

    const gauge::Element* element_;
    bool taken_ = false;
    Look look_;
    Footprint footprint_;
};

// --- What the kinds' drawings share, plain and fast. -------------------------

// Whether the element's pure black pixels are transparent.
inline bool black_is_transparent(const gauge::Element& element) {
    return (element.draw_flags & gauge::kDrawBlackTransparent) != 0;
}

// A kind's fast drawing of the element, as its ElementKind makes it.
template <typename Drawing>
std::unique_ptr<ElementDrawing> fast_drawing_of(const ElementState& state) {
    return std::make_unique<Drawing>(state);
}

// Whether two doubles are the same to the bit.
bool same_double(double a, double b);

// The runs of row y of `bitmap` whose pixels are not black.
std::vector<Span> runs_not_black(const Bitmap& bitmap, int y);

// (i + 0.5) / zoom for i from 0 to count - 1: the centre of canvas pixel i
// in gauge pixels, as the plain renderer divides it out, worked out once per
// zoom. Valid until the next call.
const double* pixel_centres(int zoom, int count);

}  // namespace host
