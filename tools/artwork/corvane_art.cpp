// Corvane's ten bitmaps: the airspeed dial, the Mach window cover, the two
// pointers, the two bugs, the two digit strips and their masks.
#include "artwork.h"

#include <array>
#include <cmath>
#include <string>

#include "cairo_surface.h"
#include "dial_geometry.h"

namespace {

constexpr Colour kWhite{255, 255, 255};
constexpr Colour kDiscColour{38, 46, 58};
constexpr Colour kBlueMark{64, 128, 232};
constexpr Colour kWindowInterior{8, 8, 8};
constexpr Colour kFrameInner{206, 206, 206};
constexpr Colour kFrameOuter{150, 150, 150};
constexpr Colour kCover{16, 16, 16};
constexpr Colour kPivotGrey{150, 150, 150};
constexpr Colour kPivotCentre{96, 96, 96};
constexpr Colour kShaftGrey{88, 88, 88};
constexpr Colour kYellow{196, 196, 0};
constexpr Colour kStripeRed{222, 24, 24};
constexpr Colour kBugRed{255, 0, 0};
constexpr Colour kBugRim{235, 235, 235};
constexpr Colour kBugEdge{200, 200, 200};
constexpr Colour kBugBottom{167, 167, 167};
constexpr Colour kDrumOrange{252, 126, 0};

constexpr double kDiscRadius = 87.0;

// Point at distance r from the pivot on a bearing (degrees clockwise from
// straight up), in Cairo coordinates: pixel (x, y) covers [x, x+1] x [y, y+1],
// so the pivot pixel's centre is (92.5, 88.5).
struct Point {
    double x, y;
};

Point polar(double r, double bearing) {
    const double a = bearing * kPi / 180.0;
    return {kPivotX + 0.5 + r * std::sin(a), kPivotY + 0.5 - r * std::cos(a)};
}

// --- dial marks ---------------------------------------------------------

enum class MarkSize { minor, medium, major };

struct Mark {
    int knots;
    MarkSize size;
    bool blue;
};

// Marks every 5 knots from 60 to 250 (long every 20 to 200, medium every
// 10), every 10 knots from 250 to 450 (long every 50), then blue marks at
// 500, 550 and 600 where the scale crowds toward the top.
std::vector<Mark> dial_marks() {
    std::vector<Mark> marks;
    for (int v = 60; v <= 250; v += 5) {
        MarkSize size = MarkSize::minor;
        if (v % 10 == 0) size = MarkSize::medium;
        if ((v <= 200 && v % 20 == 0) || v == 250) size = MarkSize::major;
        marks.push_back({v, size, false});
    }
    for (int v = 260; v <= 450; v += 10)
        marks.push_back({v, v % 50 == 0 ? MarkSize::major : MarkSize::minor, false});
    for (int v = 500; v <= 600; v += 50) marks.push_back({v, MarkSize::medium, true});
    return marks;
}

constexpr double kMarkOuter = 81.0;
constexpr double kMajorInner = 71.5;
constexpr double kMediumInner = 75.0;
constexpr double kMinorInner = 77.5;
constexpr double kNumeralReach = 69.0;  // numerals stay inside this radius

void draw_mark(cairo_t* cr, const Mark& mark) {
    double inner = kMinorInner, width = 1.3;
    if (mark.size == MarkSize::medium) inner = kMediumInner, width = 1.6;
    if (mark.size == MarkSize::major) inner = kMajorInner, width = 2.4;
    const double bearing = bearing_for_knots(mark.knots);
    Point a = polar(inner, bearing), b = polar(kMarkOuter, bearing);
    set_source(cr, mark.blue ? kBlueMark : kWhite);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_stroke(cr);
}

struct Numeral {
    int knots;
    double shift;  // pixels along the rim, clockwise, off its mark's bearing
};

// Between 160 and 200 the marks crowd; 200 moves a little away from 180.
constexpr Numeral kNumerals[] = {{60, 0},  {80, 0},  {100, 0}, {120, 0},  {140, 0},  {160, 0},
                                 {180, 0}, {200, 2}, {250, 0}, {300, 0}, {350, 0}, {400, 0}};

// Upright numeral whose ink box touches the circle of kNumeralReach from
// the inside on its mark's bearing.
void draw_numeral(cairo_t* cr, const TextStyle& style, const Numeral& numeral) {
    const int knots = numeral.knots;
    const std::string text = std::to_string(knots);
    const InkBox ink = measure_text(style, text);
    const double bearing = bearing_for_knots(knots);
    const double a = bearing * kPi / 180.0;
    const double reach = ink.width / 2.0 * std::fabs(std::sin(a)) + ink.height / 2.0 * std::fabs(std::cos(a));
    const Point centre = polar(kNumeralReach - reach, bearing);
    const double shift_x = numeral.shift * std::cos(a), shift_y = numeral.shift * std::sin(a);
    set_source(cr, kWhite);
    draw_text_centred(cr, style, text, centre.x + shift_x, centre.y + shift_y);
}

// --- windows ------------------------------------------------------------

// Sets the frame around a window interior: the pixels one and two steps
// (8-neighbourhood) away from it, lighter next to the interior.
void draw_window(Image& image, const WindowShape& shape) {
    auto inside = [&](int x, int y) { return shape.contains(x, y); };
    auto near = [&](int x, int y, int d) {
        for (int dy = -d; dy <= d; ++dy)
            for (int dx = -d; dx <= d; ++dx)
                if (inside(x + dx, y + dy)) return true;
        return false;
    };
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (inside(x, y))
                image.at(x, y) = kWindowInterior;
            else if (near(x, y, 1))
                image.at(x, y) = kFrameInner;
            else if (near(x, y, 2))
                image.at(x, y) = kFrameOuter;
        }
    }
}

// --- pointers -----------------------------------------------------------

void draw_pivot_disc(cairo_t* cr) {
    set_source(cr, kPivotGrey);
    cairo_arc(cr, 5.5, 5.5, 5.0, 0, 2 * kPi);
    cairo_fill(cr);
    set_source(cr, kPivotCentre);
    cairo_arc(cr, 5.5, 5.5, 1.6, 0, 2 * kPi);
    cairo_fill(cr);
}

// Share of a unit pixel [0, 1] x [0, 1] where x - y < t.
double area_below_diagonal(double t) {
    if (t <= -1) return 0;
    if (t <= 0) return (1 + t) * (1 + t) / 2;
    if (t <= 1) return 1 - (1 - t) * (1 - t) / 2;
    return 1;
}

// `share` of colour a over colour b.
Colour mix(Colour a, Colour b, double share) {
    auto channel = [&](int ca, int cb) { return static_cast<std::uint8_t>(std::lround(ca * share + cb * (1 - share))); };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

// --- drum digits --------------------------------------------------------

constexpr int kDrumWidth = 11;
constexpr int kCellRows = 14;
constexpr int kCells = 11;
constexpr int kDigitTop = 2;     // digits fill rows 2 to 11 of a cell
constexpr int kDigitHeight = 10;

// One 11 x 14 cell per digit, each drawn once so that every cell holding the
// same digit is the same pixels.
std::array<Image, 10> digit_cells() {
    const std::string all = "0123456789";
    TextStyle style{true, 1.0, 1.0};
    for (double size = 1.0; size < 30.0; size += 0.125) {
        TextStyle trial{true, size, 1.0};
        if (measure_text(trial, all).height > kDigitHeight) break;
        style = trial;
    }
    for (double scale = 1.0; scale > 0.5; scale -= 1.0 / 64) {
        style.x_scale = scale;
        bool fits = true;
        for (char d : all) fits = fits && measure_text(style, std::string(1, d)).width <= kDrumWidth - 2;
        if (fits) break;
    }
    // One baseline for all digits: the tallest ink of the set starts at kDigitTop.
    const InkBox all_ink = measure_text(style, all);
    std::array<Image, 10> cells{Image(kDrumWidth, kCellRows), Image(kDrumWidth, kCellRows), Image(kDrumWidth, kCellRows),
                                Image(kDrumWidth, kCellRows), Image(kDrumWidth, kCellRows), Image(kDrumWidth, kCellRows),
                                Image(kDrumWidth, kCellRows), Image(kDrumWidth, kCellRows), Image(kDrumWidth, kCellRows),
                                Image(kDrumWidth, kCellRows)};
    for (int d = 0; d < 10; ++d) {
        const std::string text(1, static_cast<char>('0' + d));
        const InkBox ink = measure_text(style, text);
        CairoSurface surface(kDrumWidth, kCellRows);
        select_font(surface.cr(), style.bold, style.pixel_size, style.x_scale);
        set_source(surface.cr(), kDrumOrange);
        const int left = (kDrumWidth - ink.width) / 2;
        cairo_move_to(surface.cr(), left - ink.left, kDigitTop - all_ink.top);
        cairo_show_text(surface.cr(), text.c_str());
        cells[d] = surface.to_image();
    }
    return cells;
}

// Digit shown by cell k of a strip: 0, 9, 8, ..., 1, 0 from the top.
int cell_digit(int k) { return (10 - k) % 10; }

}  // namespace

Image airspeed_dial() {
    CairoSurface surface(181, 181);
    cairo_t* cr = surface.cr();
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);

    set_source(cr, kDiscColour);
    cairo_arc(cr, kPivotX + 0.5, kPivotY + 0.5, kDiscRadius, 0, 2 * kPi);
    cairo_fill(cr);

    for (const Mark& mark : dial_marks()) draw_mark(cr, mark);

    const TextStyle numeral_style{true, 10.0, 0.8};
    for (const Numeral& numeral : kNumerals) draw_numeral(cr, numeral_style, numeral);

    // Window legends: MACH above the lower left part of the Mach window,
    // KNOTS under the knots window.
    const TextStyle legend{true, 7.0, 0.95};
    set_source(cr, kWhite);
    draw_text_centred(cr, legend, "MACH", 76.0, 47.5);
    draw_text_centred(cr, legend, "KNOTS", 89.5, 138.5);

    // The decimal point, left of the Mach window level with the digits' feet.
    set_source(cr, kWhite);
    cairo_arc(cr, 68.0, 70.0, 1.25, 0, 2 * kPi);
    cairo_fill(cr);

    Image image = surface.to_image();
    draw_window(image, mach_window());
    draw_window(image, knots_window());
    return image;
}

Image mach_cover() {
    Image image(kMachCoverWidth, kMachCoverHeight);
    const WindowShape shape = mach_window();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (shape.contains(kMachCoverX + x, kMachCoverY + y)) image.at(x, y) = kCover;
    return image;
}

Image airspeed_pointer() {
    CairoSurface surface(74, 11);
    cairo_t* cr = surface.cr();
    // Shaft, rows 4 to 6, from under the disc to the tip.
    set_source(cr, kShaftGrey);
    cairo_rectangle(cr, 8, 4, 43, 3);
    cairo_fill(cr);
    // Tip, rows 2 to 8, square-backed at x = 50 and pointed at the last column.
    set_source(cr, kYellow);
    cairo_move_to(cr, 50, 2);
    cairo_line_to(cr, 62, 2);
    cairo_line_to(cr, 74, 5.5);
    cairo_line_to(cr, 62, 9);
    cairo_line_to(cr, 50, 9);
    cairo_close_path(cr);
    cairo_fill(cr);
    draw_pivot_disc(cr);
    return surface.to_image();
}

Image max_speed_pointer() {
    // Bar, rows 2 to 8, columns 10 to 73: white with red diagonal bands,
    // 3.5 pixels of each colour across a row. Each pixel's share of red is
    // the exact area of it that the bands cover, so every row repeats the
    // row above one pixel to the right.
    Image bar(74, 11);
    for (int y = 2; y <= 8; ++y) {
        for (int x = 10; x <= 73; ++x) {
            double red = 0;
            for (int band = -2; band <= 12; ++band)
                red += area_below_diagonal(band * 7.0 + 3.5 - (x - y)) - area_below_diagonal(band * 7.0 - (x - y));
            bar.at(x, y) = mix(kStripeRed, kWhite, red);
        }
    }
    CairoSurface surface(74, 11);
    surface.load(bar);
    draw_pivot_disc(surface.cr());
    return surface.to_image();
}

Image command_bug() {
    // Two blocks with slanted left edges that meet the right edge at x = 11.
    Image image(12, 12);
    for (int row = 0; row <= 4; ++row) image.fill_rect(4 - row, row, 11, row, kBugRed);
    for (int row = 7; row <= 11; ++row) image.fill_rect(row - 7, row, 11, row, kBugRed);
    return image;
}

Image reference_bug() {
    // Left ends slant from x = 5 in row 0 to x = 0 in row 4.
    constexpr int kStart[5] = {5, 4, 3, 1, 0};
    Image image(20, 5);
    for (int row = 0; row < 4; ++row) {
        image.fill_rect(kStart[row], row, 19, row, kWhite);
        image.at(kStart[row], row) = kBugRim;  // lit slanted end
        image.at(19, row) = kBugEdge;         // shaded right end
    }
    image.fill_rect(kStart[0], 0, 18, 0, kBugRim);  // lit top edge
    image.at(kStart[0], 0) = kBugEdge;
    image.fill_rect(0, 4, 19, 4, kBugBottom);  // shadowed bottom row
    return image;
}

Image digit_strip() {
    const std::array<Image, 10> cells = digit_cells();
    Image image(kDrumWidth, kCells * kCellRows);
    for (int k = 0; k < kCells; ++k) image.blit(cells[cell_digit(k)], 0, k * kCellRows);
    return image;
}

Image rolling_digit_strip() {
    // Half a cell of the digit before the first (a "1") above the cells and
    // half a cell of the digit after the last (a "9") below them.
    const std::array<Image, 10> cells = digit_cells();
    constexpr int half = kCellRows / 2;
    Image image(kDrumWidth, kCells * kCellRows + 2 * half);
    image.blit_rows(cells[1], half, half, 0, 0);
    for (int k = 0; k < kCells; ++k) image.blit(cells[cell_digit(k)], 0, half + k * kCellRows);
    image.blit_rows(cells[9], 0, half, 0, half + kCells * kCellRows);
    return image;
}

Image drum_mask(int height) { return Image(kDrumWidth, height, kMaskShowsStrip); }

const std::vector<Colour>& corvane_exact_colours() {
    static const std::vector<Colour> colours{
        kWhite,     kDiscColour, kBlueMark,  kWindowInterior, kFrameInner,     kFrameOuter,
        kCover,     kPivotGrey,  kShaftGrey, kYellow,         kStripeRed,      kBugRed,
        kBugRim,    kBugEdge,    kBugBottom, kDrumOrange,     kMaskShowsStrip, kPivotCentre,
    };
    return colours;
}
