// A picture drawn into a rectangle of another, scaled to the rectangle's
// size: how the panel shows a gauge's frame at its placed size.
#pragma once

#include "canvas.h"

namespace host {

// Draws `frame` into `area` of `canvas`, only where `clip` lies, its pure
// black showing `background` (the colour behind a transparent pixel). Of
// the same size, the frame is copied pixel for pixel; otherwise each target
// pixel averages the frame pixels whose centres fall in the part of the
// frame it covers, rounded to the nearest.
void draw_scaled(Canvas& canvas, const Canvas& frame, const CanvasRect& area, Rgb background, const CanvasRect& clip);

}  // namespace host
