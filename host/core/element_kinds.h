// The kinds of element, each with everything about it in one file of its
// own: how installing the tree loads and checks it, what an update computes
// for it, what the gauge's records point at while it is installed, how it
// looks, its plain drawing (renderer.h: pixel by pixel, the reference) and
// its fast drawing (frame_renderer.h: prepared once, redrawn only where its
// look changed), which must agree to the bit and so lie side by side. The
// element tree (element_tree.h) and both renderers look an element's kind
// up here and do what its entry says.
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
#include <string>

#include "canvas.h"
#include "element_state.h"
#include "records.h"

namespace host {

class ElementDrawing;
class SimulationState;

// One kind's operations. Those that may be null (and are unless a kind
// names them) mean "nothing to do" for a kind that has no part in that step.
struct ElementKind {
    gauge::u32 kind;
    // The kind as error messages name it ("needle").
    const char* name;
    // install_elements for one element: loads its bitmaps from the module's
    // resources into the state and checks its record; throws HostError
    // naming the element (element_place) for a record it cannot use.
    void (*install)(ElementState& state, void* module_handle, const std::string& gauge_name);
    // Once the whole tree is installed, so that the state's address is final:
    // points the element's record at what its state holds. May be null.
    void (*attach)(ElementState& state) = nullptr;
    // update_elements for one element: refreshes its embedded variables from
    // the simulation and calls its callbacks; throws HostError naming the
    // element for a callback that broke its contract. May be null.
    void (*update)(ElementState& state, const SimulationState& simulation, const std::string& gauge_name) = nullptr;
    // kill_elements for one element: takes back what attach gave its record.
    // May be null.
    void (*detach)(ElementState& state) = nullptr;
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

// The element as error messages name it: its gauge, its kind, its bitmap and
// its position.
std::string element_place(const std::string& gauge_name, const gauge::Element& element);

// Gives an embedded variable the simulation's value of its token, if it has one.
void refresh(gauge::GaugeVariable& variable, const SimulationState& simulation);

// Offset into a strip along one axis, in strip pixels (may be fractional).
double strip_offset(double value, double minimum, double maximum, int travel);

}  // namespace host
