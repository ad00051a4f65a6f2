// A Cairo drawing surface of opaque RGB pixels, starting black, and the text
// settings used for small, readable hinted labels.
#pragma once

#include <cairo.h>

#include <string>

#include "image.h"

class CairoSurface {
public:
    CairoSurface(int width, int height);
    ~CairoSurface();
    CairoSurface(const CairoSurface&) = delete;
    CairoSurface& operator=(const CairoSurface&) = delete;

    cairo_t* cr() const { return cr_; }

    // Flushes the drawing and returns its pixels.
    Image to_image() const;

    // Puts `image` on the surface (before further drawing).
    void load(const Image& image);

private:
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

inline void set_source(cairo_t* cr, Colour c) {
    cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0);
}

// How glyphs are fitted to the pixel grid: kSlight snaps stems to whole
// pixels for crisp small text; kNone draws the outlines as they are, at
// exactly the size asked for.
enum class Hinting { kSlight, kNone };

// Selects DejaVu Sans at `pixel_size` with grey-scale anti-aliasing and the
// given hinting; `x_scale` narrows the glyphs (1.0 = the font's own width).
void select_font(cairo_t* cr, bool bold, double pixel_size, double x_scale = 1.0,
                 Hinting hinting = Hinting::kSlight);

// Font settings of one piece of text.
struct TextStyle {
    bool bold = true;
    double pixel_size = 10;
    double x_scale = 1.0;
};

// The pixels that `text` inks (a quarter coverage or more) when drawn with its
// origin at (0, 0): columns left .. left + width - 1, rows top .. top + height - 1.
struct InkBox {
    int left = 0, top = 0, width = 0, height = 0;
};
InkBox measure_text(const TextStyle& style, const std::string& text);

// Draws `text` so that its inked pixels start at column x and row y.
void draw_text_at(cairo_t* cr, const TextStyle& style, const std::string& text, int x, int y);

// Draws `text` with its inked pixels centred on (cx, cy), on whole pixels.
void draw_text_centred(cairo_t* cr, const TextStyle& style, const std::string& text, double cx, double cy);
