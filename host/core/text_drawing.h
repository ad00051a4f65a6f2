// Draws a text field the way a panel's readout shows it.
//
// The field's box (`position`, `box_width` x `box_height`) is filled with the
// second of its `colors` (the box colour), and the text its callback last
// wrote is drawn over it in the first (the text colour) with Windows GDI:
// CreateFontA with the record's face, weight and character set, DrawTextA
// with the record's `text_format`. The third colour is the highlight colour
// of a selected readout; the host selects none, so it is not drawn.
//
// The record holds no font size: the font is as tall as the box allows (one
// pixel of margin above and below) and no wider than lets `max_length`
// characters fit the box with one pixel to spare on either side. A text
// longer than `max_length` is drawn whole in that font and clipped at the
// box's edges; nothing is drawn outside the box. At a zoom of n the box and
// the font are n times as large.
#pragma once

#include <memory>
#include <string>

#include "canvas.h"
#include "records.h"

namespace host {

// The field's box with `text` drawn in it at the given zoom, as the text
// field kind puts it on the canvas; null for a box without width or
// height. Boxes drawn before are kept, and a new one is drawn with the
// surface and font kept for its field's style.
std::shared_ptr<const Canvas> text_field_box(const gauge::TextField& field, const char* text, int zoom);

// The same box drawn the plain way: a surface and a font made for it alone
// (for the tests that compare the two; the box must have width and height).
Canvas draw_text_box(const gauge::TextField& field, const char* text, int zoom);

// The em height in pixels that the field's box is drawn with.
int text_field_font_height(const gauge::TextField& field, int zoom);

// Everything that goes into drawing the field's box, as bytes put into
// `key`: its size, colours, font, format and longest length, the zoom, and
// the text. Two boxes with the same key have the same pixels.
void text_box_key(const gauge::TextField& field, const char* text, int zoom, std::string& key);

}  // namespace host
