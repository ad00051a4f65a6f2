// Draws gauges as the panel shows them.
//
// Each element of a tree is drawn in the tree's pre-order, so a child lies
// over its parent and over everything drawn before it. An element with the
// `hidden` bit is left out, but its children are still drawn. On elements
// whose draw flags carry bit value 1, pure black (0, 0, 0) pixels of the
// bitmap are transparent; without that bit every pixel is drawn.
//
//   - Static image: the bitmap with its `pivot` at `position`.
//   - Needle: the bitmap turned about `pivot`, placed at `position`, to the
//     element's current angle (needle_motion.h), with bilinear filtering
//     so its edges are smooth rather than jagged.
//   - Moving image: the strip seen through its mask (bitmap id + 3), whose
//     top-left corner lies at `position`. Per axis, a value from the range's
//     minimum to its maximum moves the strip linearly from its first rows
//     (columns) to its last ones, (strip size - mask size) rows down; values
//     outside the range are held at its ends, and an empty range (minimum
//     equal to maximum) moves nothing. Black mask pixels hide the strip;
//     every other mask pixel, the near-black window colour and any other
//     colour alike (such as a red row across a bar's mask), only lets the
//     strip show through: the mask's own colours are never drawn.
//   - Text field: see text_drawing.h.
//
// At a zoom of n every gauge pixel becomes n x n canvas pixels; needles are
// turned at the zoomed resolution, so they stay smooth.
//
// render_tree draws the whole tree the plain way, pixel by pixel; it is the
// reference for the faster FrameRenderer (frame_renderer.h), which draws a
// gauge's frames on the panel and must give exactly the same pixels.
#pragma once

#include "canvas.h"
#include "element_tree.h"

namespace host {

class Gauge;
class Panel;

// The tree as it stands: bitmaps, needle angles, strip values and texts of
// the last update. Black where no element draws.
Canvas render_tree(const ElementTree& tree, int zoom = 1);
// The same, drawn into `canvas` (resized as needed, its memory reused).
void render_tree_into(Canvas& canvas, const ElementTree& tree, int zoom = 1);

// The gauge's installed tree drawn now at the given zoom; throws HostError
// when the gauge is not installed.
Canvas render_gauge(Gauge& gauge, int zoom = 1);

// Offset into a strip along one axis, in strip pixels (may be fractional).
double strip_offset(double value, double minimum, double maximum, int travel);

// A needle turned to its present angle, on a canvas of the given size at
// the given zoom. The canvas pixel (cx, cy) samples the needle's image at
//   u = (cx + 0.5) / zoom - centre_x,  v = (cy + 0.5) / zoom - centre_y,
//   image x = pivot_x + u * cosine + v * sine,
//   image y = pivot_y - u * sine + v * cosine,
// image pixels lying at whole-number coordinates; only pixels of the box
// from (first_x, first_y) to (last_x, last_y), inclusive and within the
// canvas, can show the needle. Both renderers take the turn from here.
struct NeedleTurn {
    double cosine, sine;
    double pivot_x, pivot_y;    // the pivot in the image
    double centre_x, centre_y;  // the pivot pixel's centre on the gauge
    int first_x, last_x, first_y, last_y;
};
NeedleTurn turn_needle(const ElementState& state, int zoom, int canvas_width, int canvas_height);

}  // namespace host
