#include "renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "drawing_precision.h"
#include "gauge.h"
#include "host_error.h"
#include "meanings.h"
#include "panel.h"
#include "text_drawing.h"

namespace host {

namespace {

bool black_is_transparent(const gauge::Element& element) {
    return (element.draw_flags & gauge::kDrawBlackTransparent) != 0;
}

void draw_image(Canvas& canvas, const ElementState& state, int zoom) {
    const gauge::Element& element = *state.element;
    const Bitmap& image = state.image;
    const bool transparent = black_is_transparent(element);
    const int left = element.position.x - element.pivot.x;
    const int top = element.position.y - element.pivot.y;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const Rgb colour = image.at(x, y);
            if (transparent && colour.is_black()) continue;
            for (int dy = 0; dy < zoom; ++dy)
                for (int dx = 0; dx < zoom; ++dx) {
                    const int cx = (left + x) * zoom + dx;
                    const int cy = (top + y) * zoom + dy;
                    if (canvas.contains(cx, cy)) canvas.set(cx, cy, colour);
                }
        }
}

void draw_strip(Canvas& canvas, const ElementState& state, int zoom) {
    const auto& strip_record = state.moving_image();
    const Bitmap& strip = state.image;
    const Bitmap& mask = state.mask;
    const bool transparent = black_is_transparent(strip_record.element);
    const double offset_x = strip_offset(state.x_value, strip_record.min_x, strip_record.max_x,
                                         strip.width() - mask.width());
    const double offset_y = strip_offset(state.y_value, strip_record.min_y, strip_record.max_y,
                                         strip.height() - mask.height());
    const int left = strip_record.element.position.x * zoom;
    const int top = strip_record.element.position.y * zoom;
    for (int row = 0; row < mask.height() * zoom; ++row)
        for (int column = 0; column < mask.width() * zoom; ++column) {
            if (mask.at(column / zoom, row / zoom).is_black()) continue;
            // Nearest strip pixel under the centre of this canvas pixel.
            const int sx = static_cast<int>(std::floor(offset_x + (column + 0.5) / zoom));
            const int sy = static_cast<int>(std::floor(offset_y + (row + 0.5) / zoom));
            if (sx < 0 || sy < 0 || sx >= strip.width() || sy >= strip.height()) continue;
            const Rgb colour = strip.at(sx, sy);
            if (transparent && colour.is_black()) continue;
            if (canvas.contains(left + column, top + row)) canvas.set(left + column, top + row, colour);
        }
}

std::uint8_t channel(double value) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

void draw_needle(Canvas& canvas, const ElementState& state, int zoom) {
    const Bitmap& image = state.image;
    const bool transparent = black_is_transparent(*state.element);
    const NeedleTurn turn = turn_needle(state, zoom, canvas.width(), canvas.height());
    const double cosine = turn.cosine;
    const double sine = turn.sine;
    const double pivot_x = turn.pivot_x;
    const double pivot_y = turn.pivot_y;
    const double centre_x = turn.centre_x;
    const double centre_y = turn.centre_y;
    const int first_x = turn.first_x, last_x = turn.last_x, first_y = turn.first_y, last_y = turn.last_y;

    for (int cy = first_y; cy <= last_y; ++cy)
        for (int cx = first_x; cx <= last_x; ++cx) {
            // The canvas pixel's centre, relative to the pivot, turned back
            // into the image: the point of the image to sample there.
            const double u = (cx + 0.5) / zoom - centre_x;
            const double v = (cy + 0.5) / zoom - centre_y;
            const double image_x = pivot_x + u * cosine + v * sine;
            const double image_y = pivot_y - u * sine + v * cosine;
            const int x0 = static_cast<int>(std::floor(image_x));
            const int y0 = static_cast<int>(std::floor(image_y));
            const double fraction_x = image_x - x0;
            const double fraction_y = image_y - y0;

            // Bilinear blend of the four neighbours, transparent ones
            // weighing in as nothing (premultiplied colour and coverage).
            double red = 0, green = 0, blue = 0, coverage = 0;
            for (int ny = 0; ny < 2; ++ny)
                for (int nx = 0; nx < 2; ++nx) {
                    const int sx = x0 + nx;
                    const int sy = y0 + ny;
                    if (sx < 0 || sy < 0 || sx >= image.width() || sy >= image.height()) continue;
                    const Rgb colour = image.at(sx, sy);
                    if (transparent && colour.is_black()) continue;
                    const double weight = (nx ? fraction_x : 1.0 - fraction_x) * (ny ? fraction_y : 1.0 - fraction_y);
                    red += colour.r * weight;
                    green += colour.g * weight;
                    blue += colour.b * weight;
                    coverage += weight;
                }
            if (coverage <= 1e-9) continue;
            const Rgb below = canvas.at(cx, cy);
            const double rest = 1.0 - coverage;
            canvas.set(cx, cy, {channel(red + below.r * rest), channel(green + below.g * rest),
                                channel(blue + below.b * rest)});
        }
}

}  // namespace

// Not inlined: the turn comes back through memory, rounded to doubles, and is
// the same for every caller whatever the compiler keeps in registers.
[[gnu::noinline]] NeedleTurn turn_needle(const ElementState& state, int zoom, int canvas_width, int canvas_height) {
    const gauge::Element& element = *state.element;
    const Bitmap& image = state.image;
    NeedleTurn turn;
    const double radians = state.needle_angle * std::numbers::pi / 180.0;
    turn.cosine = std::cos(radians);
    turn.sine = std::sin(radians);
    turn.pivot_x = element.pivot.x;
    turn.pivot_y = element.pivot.y;
    turn.centre_x = element.position.x + 0.5;  // the pivot pixel's centre, in gauge coordinates
    turn.centre_y = element.position.y + 0.5;
    const double cosine = turn.cosine;
    const double sine = turn.sine;

    // The turned image's bounding box on the gauge, one pixel wider all
    // round for the filter's reach.
    double low_x = HUGE_VAL, high_x = -HUGE_VAL, low_y = HUGE_VAL, high_y = -HUGE_VAL;
    for (double corner_x : {-0.5, image.width() - 0.5})
        for (double corner_y : {-0.5, image.height() - 0.5}) {
            const double a = corner_x - turn.pivot_x;
            const double b = corner_y - turn.pivot_y;
            const double x = turn.centre_x + a * cosine - b * sine;
            const double y = turn.centre_y + a * sine + b * cosine;
            low_x = std::min(low_x, x), high_x = std::max(high_x, x);
            low_y = std::min(low_y, y), high_y = std::max(high_y, y);
        }
    turn.first_x = std::max(0, static_cast<int>(std::floor((low_x - 1.0) * zoom)));
    turn.last_x = std::min(canvas_width - 1, static_cast<int>(std::ceil((high_x + 1.0) * zoom)));
    turn.first_y = std::max(0, static_cast<int>(std::floor((low_y - 1.0) * zoom)));
    turn.last_y = std::min(canvas_height - 1, static_cast<int>(std::ceil((high_y + 1.0) * zoom)));
    return turn;
}

double strip_offset(double value, double minimum, double maximum, int travel) {
    if (minimum == maximum || std::isnan(value)) return 0.0;
    double share = (value - minimum) / (maximum - minimum);
    share = std::clamp(share, 0.0, 1.0);
    return share * travel;
}

Canvas render_tree(const ElementTree& tree, int zoom) {
    Canvas canvas;
    render_tree_into(canvas, tree, zoom);
    return canvas;
}

void render_tree_into(Canvas& canvas, const ElementTree& tree, int zoom) {
    const DrawingPrecision precision;
    if (zoom < 1) throw HostError("render: zoom " + std::to_string(zoom) + " is not a whole number of 1 or more");
    canvas.reset(tree.width() * zoom, tree.height() * zoom);
    for (const ElementState& state : tree.elements()) {
        if (state.element->draw_flags & gauge::kHiddenFlag) continue;
        switch (state.element->kind) {
            case gauge::kStaticImage: draw_image(canvas, state, zoom); break;
            case gauge::kNeedle: draw_needle(canvas, state, zoom); break;
            case gauge::kMovingImage: draw_strip(canvas, state, zoom); break;
            case gauge::kTextField: draw_text_field(canvas, state, zoom); break;
        }
    }
}

Canvas render_gauge(Gauge& gauge, int zoom) { return render_tree(gauge.tree(), zoom); }

}  // namespace host
