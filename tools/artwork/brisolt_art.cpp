// Brisolt's three bitmaps: the engine display background, the bar strip and
// the bar mask.
#include "artwork.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "cairo_surface.h"
#include "pixel_font.h"

namespace {

constexpr Colour kFill{6, 6, 6};
constexpr Colour kEmptyBar{114, 134, 155};
constexpr Colour kLight{234, 229, 228};
constexpr Colour kLimit{255, 0, 0};

constexpr int kColumns[4] = {25, 64, 104, 143};  // left x of each bar column
constexpr int kRows[3] = {20, 81, 142};          // top y of the N1, fuel-flow and N2 rows
constexpr int kBarWidth = 10;
constexpr int kBarHeight = 40;
constexpr int kLimitRow = 7;                     // row of the limit line within a bar

// A label drawn in an outline font, filling its box of [x0, x1] x [y0, y1].
struct BoxLabel {
    const char* text;
    int x0, y0, x1, y1;
};

constexpr BoxLabel kRowLabels[] = {
    {"N1", 80, 34, 97, 44},
    {"FF", 82, 89, 95, 99},
    {"PPH", 78, 102, 99, 112},
    {"N2", 78, 156, 99, 166},
};

// A 7-pixel-high label of the pixel font, filling [x0, x1] from row y.
struct LineLabel {
    const char* text;
    int x0, x1, y;
};

constexpr LineLabel kLineLabels[] = {
    {"TOTAL FUEL", 4, 59, 196},
    {"LBS X 1000", 118, 173, 196},
    {"HOURS", 31, 59, 218},
    {"FUEL", 118, 140, 218},
};

// The row labels are capitals and digits whose flat tops and feet lie on
// the cap line and the baseline. Drawn from unhinted outlines with the cap
// height equal to the box height and both lines on pixel edges, they fill
// their boxes from top to bottom with crisp top and bottom edges. All four
// share one size and one width factor, the largest that fits every box.
struct RowLabelFont {
    double pixel_size;
    double x_scale;
};

void select_outline_font(cairo_t* cr, double pixel_size, double x_scale) {
    select_font(cr, /*bold=*/true, pixel_size, x_scale, Hinting::kNone);
}

RowLabelFont row_label_font(cairo_t* cr) {
    const int h = kRowLabels[0].y1 - kRowLabels[0].y0 + 1;
    for (const BoxLabel& label : kRowLabels)
        if (label.y1 - label.y0 + 1 != h) throw std::runtime_error("row label boxes differ in height");
    select_outline_font(cr, 100.0, 1.0);
    cairo_text_extents_t cap;
    cairo_text_extents(cr, "H", &cap);
    const double size = 100.0 * h / cap.height;
    select_outline_font(cr, size, 1.0);
    double scale = 1.0;
    for (const BoxLabel& label : kRowLabels) {
        cairo_text_extents_t e;
        cairo_text_extents(cr, label.text, &e);
        scale = std::min(scale, (label.x1 - label.x0 + 1) / e.width);
    }
    return {size, scale};
}

void draw_row_label(cairo_t* cr, const RowLabelFont& font, const BoxLabel& label) {
    const int w = label.x1 - label.x0 + 1;
    const int h = label.y1 - label.y0 + 1;
    cairo_save(cr);
    // Clip to the box: the slight overshoot of round glyphs stays inside.
    cairo_rectangle(cr, label.x0, label.y0, w, h);
    cairo_clip(cr);
    select_outline_font(cr, font.pixel_size, font.x_scale);
    cairo_text_extents_t e;
    cairo_text_extents(cr, label.text, &e);
    set_source(cr, kLight);
    cairo_move_to(cr, std::round(label.x0 + (w - e.width) / 2 - e.x_bearing), label.y1 + 1);
    cairo_show_text(cr, label.text);
    cairo_restore(cr);
}

}  // namespace

Image engine_background() {
    Image image(178, 236, kFill);
    for (int top : kRows) {
        for (int left : kColumns) {
            image.fill_rect(left, top, left + kBarWidth - 1, top + kBarHeight - 1, kEmptyBar);
            image.fill_rect(left - 2, top + kLimitRow, left + kBarWidth + 1, top + kLimitRow, kLimit);
        }
    }
    {
        CairoSurface surface(image.width(), image.height());
        surface.load(image);
        const RowLabelFont font = row_label_font(surface.cr());
        for (const BoxLabel& label : kRowLabels) draw_row_label(surface.cr(), font, label);
        image = surface.to_image();
    }
    for (const LineLabel& label : kLineLabels)
        draw_pixel_text_justified(image, label.text, label.x0, label.x1, label.y, kEmptyBar);
    return image;
}

Image bar_strip() {
    Image image(kBarWidth, 2 * kBarHeight, kEmptyBar);
    image.fill_rect(0, kBarHeight, kBarWidth - 1, 2 * kBarHeight - 1, kLight);
    return image;
}

Image bar_mask() {
    Image image(kBarWidth, kBarHeight, kMaskShowsStrip);
    image.fill_rect(0, kLimitRow, kBarWidth - 1, kLimitRow, kLimit);
    return image;
}

const std::vector<Colour>& brisolt_exact_colours() {
    static const std::vector<Colour> colours{kFill, kEmptyBar, kLight, kLimit, kMaskShowsStrip};
    return colours;
}
