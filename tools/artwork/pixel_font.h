// A 5 x 7 pixel font of capitals and digits for the smallest labels, where a
// hand-set glyph reads better than any scaled outline.
#pragma once

#include <string>

#include "image.h"

inline constexpr int kPixelGlyphWidth = 5;
inline constexpr int kPixelGlyphHeight = 7;

// Width in pixels of `text` with one empty column between the glyphs of a
// word and `space_width` columns for each space (no gap columns beside it).
int pixel_text_width(const std::string& text, int space_width);

// Sets the pixels of `text` to `colour`, top-left of the first glyph at (x, y).
// Throws std::runtime_error for a character the font lacks.
void draw_pixel_text(Image& image, const std::string& text, int x, int y, int space_width, Colour colour);

// Draws `text` so that it fills [x0, x1] exactly: the columns left over after
// the glyphs and their gaps are shared among the spaces, wider ones first.
void draw_pixel_text_justified(Image& image, const std::string& text, int x0, int x1, int y, Colour colour);
