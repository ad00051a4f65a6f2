/*
 * Draws a tree onto a canvas sized width and height times zoom, e.g. 100x80 at zoom 2 gives
 * 200x160. Elements are visited in the tree's order; hidden ones and those without a known kind
 * are skipped.
 */
#include "renderer.h"

#include <string>

#include "drawing_precision.h"
#include "element_kinds.h"
#include "host_error.h"
#include "meanings.h"

namespace host {

Canvas render_tree(const ElementTree& tree, int zoom) {
    Canvas canvas;
    render_tree_into(canvas, tree, zoom);
    return canvas;
}

void render_tree_into(Canvas& canvas, const ElementTree& tree, int zoom) {
    const DrawingPrecision precision;
    // The zoom is checked before the canvas is resized, so a bad zoom leaves the canvas untouched.
    if (zoom < 1) throw HostError("render: zoom " + std::to_string(zoom) + " is not a whole number of 1 or more");
    canvas.reset(tree.width() * zoom, tree.height() * zoom);
    for (const ElementState& state : tree.elements()) {
        if (state.element->draw_flags & gauge::kHiddenFlag) continue;
        if (const ElementKind* kind = element_kind(*state.element)) kind->draw(canvas, state, zoom);
    }
}

}  // namespace host
