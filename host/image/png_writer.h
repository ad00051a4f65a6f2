// Writes a canvas to a PNG file.
#pragma once

#include <string>

#include "canvas.h"

namespace host {

// Writes `canvas` as an 8-bit RGB PNG; throws HostError naming the path when
// the canvas is empty or the file cannot be written.
void write_png(const Canvas& canvas, const std::string& path);

}  // namespace host
