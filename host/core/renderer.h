// Draws a gauge's element tree the plain way, pixel by pixel.
//
// Each element of a tree is drawn in the tree's pre-order, so a child lies
// over its parent and over everything drawn before it. An element with the
// `hidden` bit is left out, but its children are still drawn. Each kind of
// element is drawn as its file draws it (element_kinds.h).
//
// render_tree is the reference for the faster FrameRenderer
// (frame_renderer.h), which draws a gauge's frames on the panel and must give
// exactly the same pixels.
#pragma once

#include "canvas.h"
#include "element_tree.h"

namespace host {

// The tree as it stands: bitmaps, needle angles, strip values and texts of
// the last update. Black where no element draws.
Canvas render_tree(const ElementTree& tree, int zoom = 1);
// The same, drawn into `canvas` (resized as needed, its memory reused).
void render_tree_into(Canvas& canvas, const ElementTree& tree, int zoom = 1);

}  // namespace host
