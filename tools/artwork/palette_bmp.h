// Reduction of an RGB image to a 256-entry palette and output as an 8-bit,
// uncompressed, bottom-up Windows bitmap file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "image.h"

struct IndexedImage {
    int width = 0;
    int height = 0;
    std::array<Colour, 256> palette{};      // unused entries stay black
    std::vector<std::uint8_t> indices;   // top-down, width * height
};

// Builds the palette and maps every pixel to it.
//
// Black and every colour in `exact` are kept as palette entries of their own
// (black always at index 0), and a pixel of one of these colours keeps it.
// All other colours (the anti-aliased in-between shades) are kept as they
// are while they fit in the remaining entries; otherwise they are reduced by
// median cut to the remaining entries, and each maps to the nearest of those.
// An in-between colour therefore never becomes black or one of the exact
// colours, so an edge pixel stays visible and a transparent one stays black.
IndexedImage reduce_to_palette(const Image& image, const std::vector<Colour>& exact);

// Encodes as BITMAPFILEHEADER + BITMAPINFOHEADER (biBitCount 8, BI_RGB,
// biClrUsed 256) + 256 RGBQUADs + bottom-up rows padded to 4 bytes.
std::vector<std::uint8_t> encode_bmp(const IndexedImage& image);

// Reduces, encodes and writes `path`; throws std::runtime_error on failure.
void write_bmp(const std::string& path, const Image& image, const std::vector<Colour>& exact);
