// Draws a gauge's frames, redrawing only what changed.
//
// The renderer keeps the canvas of the gauge's last frame and, for each
// element, the look it was drawn with (element_drawing.h, and each kind's
// own part in the file of its kind, element_kinds.h). At each frame it
// takes every element's look; where an element's look changed, the pixels it
// covered and the pixels it covers now make up the region to redraw. Inside
// that region alone the frame is drawn afresh as the plain renderer would
// draw it: black, then every element in drawing order, each clipped to the
// region, those below and above the changed ones alike. Every pixel is
// worked out from the elements that cover it and from the pixels drawn
// before it at the same place, never from its neighbours, so the pixels
// outside the region, whose elements all look as before, are already right.
//
// A frame in which nothing changed draws nothing. The first frame, a frame
// at another zoom or of another size, the frame after invalidate() and the
// frame after one that failed part way draw everything.
#pragma once

#include <memory>
#include <vector>

#include "canvas.h"
#include "canvas_region.h"
#include "element_drawing.h"
#include "element_tree.h"

namespace host {

class FrameRenderer {
public:
    // Brings `canvas` (the frame this renderer drew last) up to date with
    // the tree at the given zoom.
    void draw(Canvas& canvas, const ElementTree& tree, int zoom);

    // The next frame redraws everything (what was prepared is kept).
    void invalidate() { valid_ = false; }
    // Forgets the tree: to be called when its elements are installed anew
    // or killed.
    void forget();

    // The part of the canvas the last frame drew (empty when nothing
    // changed), and the number of frames drawn so far.
    const CanvasRect& changed_area() const { return changed_; }
    long frames() const { return frames_; }

private:
    // Draws the region afresh.
    void paint(Canvas& canvas, const std::vector<ElementState>& states, int zoom);

    std::vector<std::unique_ptr<ElementDrawing>> elements_;
    CanvasRegion region_;
    int zoom_ = 0;
    bool valid_ = false;
    CanvasRect changed_;
    long frames_ = 0;
};

}  // namespace host
