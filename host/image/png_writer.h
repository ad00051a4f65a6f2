// Writes a canvas to a PNG file.
#pragma once

#include <cstddef>
#include <string>

#include "canvas.h"

namespace host {

// The canvas as the bytes of an 8-bit RGB PNG file.
std::string png_bytes(const Canvas& canvas);

// Writes `canvas` as an 8-bit RGB PNG, whole or not at all (file_writer.h);
// throws HostError naming the path and the reason when the canvas is empty
// or the file cannot be written.
void write_png(const Canvas& canvas, const std::string& path);

// `size` bytes compressed in the zlib format (RFC 1950), as a browser's
// DecompressionStream("deflate") reads them back.
std::string zlib_bytes(const void* data, std::size_t size);

}  // namespace host
