// The kinds of element, each with its drawing in one file of its own: how it
// looks, its plain drawing (renderer.h: pixel by pixel, the reference) and
// its fast drawing (frame_renderer.h: prepared once, redrawn only where its
// look changed), which must agree to the bit and so lie side by side.
//
//   - Static image (static_image_kind.cpp): the bitmap with its `pivot` at
//     `position`.
//   - Needle (needle_kind.cpp): the bitmap turned about `pivot`, placed at
//     `position`, to the element's current angle (needle_motion.h), with
//     bilinear filtering so its edges are smooth rather than jagged.
//   - Moving image (moving_image_kind.cpp): the strip seen through its mask
//     (bitmap id + 3), whose top-left corner lies at `position`. Per axis, a
//     value from the range's minimum to its maximum moves the strip linearly
//     from its first rows (columns) to its last ones, (strip size - mask
//     size) rows down; values outside the range are held at its ends, and an
//     empty range (minimum equal to maximum) moves nothing. Black mask pixels
//     hide the strip; every other mask pixel, the near-black window colour
//     and any other colour alike (such as a red row across a bar's mask),
//     only lets the strip show through: the mask's own colours are never
//     drawn.
//   - Text field (text_field_kind.cpp): its box with its text, as
//     text_drawing.h draws it.
//
// On elements whose draw flags carry bit value 1, pure black (0, 0, 0)
// pixels are transparent; without that bit every pixel is drawn. At a zoom of
// n every gauge pixel becomes n x n canvas pixels; needles are turned at the
// zoomed resolution, so they stay smooth.
#pragma once

#include <memory>

#include "canvas.h"
#include "element_tree.h"

namespace host {

class ElementDrawing;

struct ElementKind {
    gauge::u32 kind;
    // Draws the element onto the canvas, pixel by pixel.
    void (*draw)(Canvas& canvas, const ElementState& state, int zoom);
    // The element's drawing for the fast renderer.
    std::unique_ptr<ElementDrawing> (*fast_drawing)(const ElementState& state);
};

extern const ElementKind kStaticImageKind;
extern const ElementKind kNeedleKind;
extern const ElementKind kMovingImageKind;
extern const ElementKind kTextFieldKind;

// The element's kind; null for a kind not listed above (which the element
// tree refuses at install).
const ElementKind* element_kind(const gauge::Element& element);

// Offset into a strip along one axis, in strip pixels (may be fractional).
double strip_offset(double value, double minimum, double maximum, int travel);

}  // namespace host
