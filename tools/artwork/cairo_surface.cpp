/*
 * Wraps a Cairo RGB24 image surface and its drawing context, moves pixels between that surface and
 * `Image`, and places text by its inked pixels rather than by its font origin. `load` writes an
 * `Image` into the surface's memory before drawing, and `to_image` reads the result back.
 * `select_font` fixes the face, size, width factor and hinting. `measure_text` draws on a black
 * scratch surface to find the ink box, and `draw_text_at` and `draw_text_centred` shift the origin
 * by that box so the ink lands on chosen whole pixels.
 */
#include "cairo_surface.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

CairoSurface::CairoSurface(int width, int height)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)),
      cr_(cairo_create(surface_)) {
    if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot create a Cairo surface");
    // Paints the new surface black, so every drawing starts from the black background that
    // `measure_text`'s threshold depends on.
    cairo_set_source_rgb(cr_, 0, 0, 0);
    cairo_paint(cr_);
}

CairoSurface::~CairoSurface() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

Image CairoSurface::to_image() const {
    // Flushes before reading raw memory, so all pending Cairo drawing is in the pixels being read.
    cairo_surface_flush(surface_);
    const int w = cairo_image_surface_get_width(surface_);
    const int h = cairo_image_surface_get_height(surface_);
    // Rows are addressed by stride, which can be wider than 4 × width.
    const int stride = cairo_image_surface_get_stride(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    Image image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // RGB24 keeps each pixel as a native-endian 32-bit word 0x00RRGGBB.
            std::uint32_t word = *reinterpret_cast<const std::uint32_t*>(data + y * stride + 4 * x);
            image.at(x, y) = Colour{static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 8),
                                 static_cast<std::uint8_t>(word)};
        }
    }
    return image;
}

void CairoSurface::load(const Image& image) {
    // Flushes before writing straight into memory, and `cairo_surface_mark_dirty` afterwards tells
    // Cairo the pixels changed.
    cairo_surface_flush(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    unsigned char* data = cairo_image_surface_get_data(surface_);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            Colour c = image.at(x, y);
            *reinterpret_cast<std::uint32_t*>(data + y * stride + 4 * x) =
                (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
        }
    }
    cairo_surface_mark_dirty(surface_);
}

void select_font(cairo_t* cr, bool bold, double pixel_size, double x_scale, Hinting hinting) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_matrix_t matrix;
    // Scales only the x axis by `x_scale`: a size of 10 with a scale of 0.8 gives glyphs 8 units
    // wide by 10 high.
    cairo_matrix_init_scale(&matrix, pixel_size * x_scale, pixel_size);
    cairo_set_font_matrix(cr, &matrix);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    const bool slight = hinting == Hinting::kSlight;
    cairo_font_options_set_hint_style(options, slight ? CAIRO_HINT_STYLE_SLIGHT : CAIRO_HINT_STYLE_NONE);
    // With no hinting, metrics stay unrounded, so text keeps exactly the size asked for.
    cairo_font_options_set_hint_metrics(options, slight ? CAIRO_HINT_METRICS_ON : CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

InkBox measure_text(const TextStyle& style, const std::string& text) {
    // Draw white on a black scratch surface with generous room around the
    // origin and scan for the pixels inked to at least a quarter: fainter
    // anti-aliasing fringes vanish against a dark background anyway.
    const int pad = static_cast<int>(std::ceil(style.pixel_size * 2));
    // Example: size 10, scale 0.8, text "250" gives pad 20, w = 40 + 8 × 4 = 72 and h = 40.
    const int w = pad * 2 + static_cast<int>(std::ceil(style.pixel_size * style.x_scale)) * static_cast<int>(text.size() + 1);
    const int h = pad * 2;
    CairoSurface scratch(w, h);
    set_source(scratch.cr(), Colour{255, 255, 255});
    select_font(scratch.cr(), style.bold, style.pixel_size, style.x_scale);
    cairo_move_to(scratch.cr(), pad, pad);
    cairo_show_text(scratch.cr(), text.c_str());
    Image image = scratch.to_image();
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (image.at(x, y).g >= 64) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    // Text with no inked pixels, such as an empty string, gives an all-zero box.
    if (x1 < 0) return {};
    return {x0 - pad, y0 - pad, x1 - x0 + 1, y1 - y0 + 1};
}

void draw_text_at(cairo_t* cr, const TextStyle& style, const std::string& text, int x, int y) {
    const InkBox box = measure_text(style, text);
    select_font(cr, style.bold, style.pixel_size, style.x_scale);
    // Whole-pixel origins keep the hinted outlines where they were measured.
    cairo_move_to(cr, x - box.left, y - box.top);
    cairo_show_text(cr, text.c_str());
}

void draw_text_centred(cairo_t* cr, const TextStyle& style, const std::string& text, double cx, double cy) {
    const InkBox box = measure_text(style, text);
    // Example: cx 76.0 and width 17 give 67.5, which `lround` rounds away from zero to 68.
    draw_text_at(cr, style, text, static_cast<int>(std::lround(cx - box.width / 2.0)),
                 static_cast<int>(std::lround(cy - box.height / 2.0)));
}
