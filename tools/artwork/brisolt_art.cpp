// Brisolt's three bitmaps: the engine display background, the bar strip and
// the bar mask.
#include "artwork.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "canvas.hpp"
#include "pixel_font.hpp"

namespace {

constexpr Rgb kFill{6, 6, 6};
constexpr Rgb kEmptyBar{114, 134, 155};
constexpr Rgb kLight{234, 229, 228};
constexpr Rgb kLimit{255, 0, 0};
constexpr Rgb kMaskGrey{1, 1, 1};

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

// One font style for all row labels: the height of their boxes, and as
// wide as the narrowest box allows, so the four read as one set.
TextStyle row_label_style() {
    TextStyle style{true, 1000.0, 1000.0};
    for (const BoxLabel& label : kRowLabels) {
        TextStyle fit = fit_text(true, label.text, label.x1 - label.x0 + 1, label.y1 - label.y0 + 1, 1.0);
        style.pixel_size = std::min(style.pixel_size, fit.pixel_size);
        style.x_scale = std::min(style.x_scale, fit.x_scale);
    }
    return style;
}

void draw_row_label(Image& image, const TextStyle& style, const BoxLabel& label) {
    const int w = label.x1 - label.x0 + 1;
    const int h = label.y1 - label.y0 + 1;
    Canvas canvas(image.width(), image.height());
    canvas.load(image);
    cairo_t* cr = canvas.cr();
    // Clip to the box: however the hinting falls, nothing leaves it.
    cairo_rectangle(cr, label.x0, label.y0, w, h);
    cairo_clip(cr);
    const InkBox ink = measure_text(style, label.text);
    if (ink.width > w || ink.height > h)
        throw std::runtime_error(std::string("label \"") + label.text + "\" does not fit its box");
    set_source(cr, kLight);
    draw_text_at(cr, style, label.text, label.x0 + (w - ink.width) / 2, label.y0 + (h - ink.height));
    image = canvas.to_image();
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
    const TextStyle style = row_label_style();
    for (const BoxLabel& label : kRowLabels) draw_row_label(image, style, label);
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
    Image image(kBarWidth, kBarHeight, kMaskGrey);
    image.fill_rect(0, kLimitRow, kBarWidth - 1, kLimitRow, kLimit);
    return image;
}

const std::vector<Rgb>& brisolt_exact_colours() {
    static const std::vector<Rgb> colours{kFill, kEmptyBar, kLight, kLimit, kMaskGrey};
    return colours;
}
