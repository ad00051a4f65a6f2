// A needle: its bitmap turned about its pivot to the needle's angle, with
// bilinear filtering. Installing reads its scale once; each update turns it
// one step toward the value its callback returns (needle_motion.h). The plain drawing samples every canvas pixel of the
// turned box; the fast drawing gives the very same pixels from tables
// prepared once and from the SSE2 unit, and must agree with it to the bit,
// which is why both stand in this one file.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include <emmintrin.h>

#include "convex_outline.h"
#include "drawing_precision.h"
#include "element_drawing.h"
#include "element_kinds.h"
#include "host_error.h"
#include "needle_motion.h"

namespace host {

namespace {

void install(ElementState& state, void* module_handle, const std::string& gauge_name) {
    state.image = Bitmap::load_resource(module_handle, state.element->image_id);
    const gauge::Needle& needle = state.needle();
    if (!needle.table || needle.table_rows < 2)
        throw HostError(element_place(gauge_name, *state.element) +
                        ": needle has no nonlinearity table of two rows or more");
    state.needle_scale.emplace(needle);
    state.needle_angle = state.needle_scale->rest_angle();
}

void update(ElementState& state, const SimulationState& simulation, const std::string&) {
    auto& needle = state.needle();
    refresh(needle.source, simulation);
    state.needle_value = needle.value_callback ? needle.value_callback(&needle.source) : needle.source.value;
    state.needle_angle =
        turn_toward(state.needle_angle, state.needle_scale->angle_of(state.needle_value), needle.turn_limit);
}

// A needle turned to its present angle, on a canvas of the given size at
// the given zoom. The canvas pixel (cx, cy) samples the needle's image at
//   u = (cx + 0.5) / zoom - centre_x,  v = (cy + 0.5) / zoom - centre_y,
//   image x = pivot_x + u * cosine + v * sine,
//   image y = pivot_y - u * sine + v * cosine,
// image pixels lying at whole-number coordinates; only pixels of the box
// from (first_x, first_y) to (last_x, last_y), inclusive and within the
// canvas, can show the needle. Both drawings take the turn from here.
struct NeedleTurn {
    double cosine, sine;
    double pivot_x, pivot_y;    // the pivot in the image
    double centre_x, centre_y;  // the pivot pixel's centre on the gauge
    int first_x, last_x, first_y, last_y;
};

// Not inlined nor otherwise fitted to its callers: the turn comes back
// through memory, rounded to doubles, and is the same for both drawings
// whatever the compiler keeps in registers.
[[gnu::noipa]] NeedleTurn turn_needle(const ElementState& state, int zoom, int canvas_width, int canvas_height) {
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

std::uint8_t channel(double value) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// The plain drawing: every canvas pixel of the turned box sampled, its four
// neighbours in the image blended.
void draw_plain(Canvas& canvas, const ElementState& state, int zoom) {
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

// --- The fast drawing. ---------------------------------------------------------

std::uint32_t premultiplied(Rgb colour) {
    return colour.r | (colour.g << 8) | (colour.b << 16) | 0xFF000000u;
}

Rgb colour_of(std::uint32_t word) {
    return {static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word >> 16)};
}

// One row of a turned needle: its bordered image, premultiplied as one word
// per pixel and as four doubles per pixel (red, green, blue and coverage,
// all 0 where transparent), and the parts of the sample coordinates of each
// canvas column and of the row.
struct NeedleRun {
    const std::uint32_t* words;
    const double* channels;
    int stride;
    unsigned last_column;  // the last bordered column a sample's x0 + 1 may take
    unsigned last_row;
    const double* columns;  // (x, y) of each canvas column from first_x on
    int first_x;
    double row_x;
    double row_y;
};

// Nearest whole numbers of both lanes, halves away from zero as lround
// takes them, for values above -1 (those from -1 to 0 give 0, which is
// where lround's answer is clamped to anyway): the whole part toward zero,
// and one more where the rest (exact) is a half or more.
[[gnu::target("sse2"), gnu::always_inline]] inline __m128i round_lanes(__m128d value) {
    const __m128i whole = _mm_cvttpd_epi32(value);
    const __m128d rest = _mm_sub_pd(value, _mm_cvtepi32_pd(whole));
    const __m128i up = _mm_castpd_si128(_mm_cmpge_pd(rest, _mm_set1_pd(0.5)));  // -1 in each lane's words
    return _mm_sub_epi32(whole, _mm_shuffle_epi32(up, _MM_SHUFFLE(3, 3, 2, 0)));
}

// Draws canvas pixels `from` to `to` of the row, as the plain renderer does.
//
// The arithmetic runs on the SSE2 unit, two doubles at a time: each lane
// makes the very additions, subtractions and multiplications, in the same
// order, on the same doubles, that the plain renderer makes on the x87 at
// double precision, and each is rounded to a double alike (IEEE 754), so the
// results are the same to the last bit. A neighbour that the plain renderer
// leaves out (transparent, or beyond the image) adds a product of 0 here,
// which leaves every sum as it was.
//
// The pixels go in chunks, in two passes: the first finds each pixel's four
// neighbours and keeps the pixels that have a drawn one among them; the
// second blends the kept pixels, one after the other without a decision on
// the way, so that the processor can work on several at once.
[[gnu::target("sse2"), gnu::force_align_arg_pointer, gnu::noinline]]
void draw_needle_run(const NeedleRun& run, Rgb* target, int from, int to) {
    const std::uint32_t* const words = run.words;
    const double* const channels = run.channels;
    const int stride = run.stride;
    const unsigned last_column = run.last_column;
    const unsigned last_row = run.last_row;
    const double* const columns = run.columns - 2 * run.first_x;  // indexed by canvas x
    const __m128d row = _mm_set_pd(run.row_y, run.row_x);
    const __m128d one = _mm_set1_pd(1.0);

    struct Sample {
        double fraction[2];  // (fx, fy)
        int x;               // canvas x
        int at;              // bordered image index of the neighbour (x0, y0)
    };
    constexpr int kChunk = 64;
    Sample samples[kChunk];
    for (int start = from; start < to; start += kChunk) {
        const int end = std::min(to, start + kChunk);
        int count = 0;
        for (int cx = start; cx < end; ++cx) {
            // (image_x, image_y) = (pivot_x + u * cosine + v * sine,
            //                       pivot_y - u * sine + v * cosine)
            const __m128d point = _mm_add_pd(_mm_loadu_pd(columns + 2 * cx), row);
            __m128d whole = _mm_cvtepi32_pd(_mm_cvttpd_epi32(point));
            whole = _mm_sub_pd(whole, _mm_and_pd(_mm_cmpgt_pd(whole, point), one));  // floor
            const __m128i corner = _mm_cvttpd_epi32(whole);
            // The four neighbours (x0, y0) to (x0 + 1, y0 + 1), at (x0 + 1,
            // y0 + 1) of the bordered image.
            const unsigned column = static_cast<unsigned>(_mm_cvtsi128_si32(corner) + 1);
            const unsigned image_row = static_cast<unsigned>(_mm_cvtsi128_si32(_mm_shuffle_epi32(corner, 1)) + 1);
            if (column > last_column || image_row > last_row) continue;
            const int at = static_cast<int>(image_row * stride + column);
            Sample& sample = samples[count];
            _mm_storeu_pd(sample.fraction, _mm_sub_pd(point, whole));
            sample.x = cx;
            sample.at = at;
            count += (words[at] | words[at + 1] | words[at + stride] | words[at + stride + 1]) != 0;
        }
        for (int i = 0; i < count; ++i) {
            const Sample& sample = samples[i];
            // Weights (1 - fx) (1 - fy), fx (1 - fy), (1 - fx) fy and fx fy.
            const __m128d fraction = _mm_loadu_pd(sample.fraction);
            const __m128d complement = _mm_sub_pd(one, fraction);
            const __m128d across = _mm_unpacklo_pd(complement, fraction);
            const __m128d upper = _mm_mul_pd(across, _mm_unpackhi_pd(complement, complement));
            const __m128d lower = _mm_mul_pd(across, _mm_unpackhi_pd(fraction, fraction));
            const __m128d w00 = _mm_unpacklo_pd(upper, upper), w10 = _mm_unpackhi_pd(upper, upper);
            const __m128d w01 = _mm_unpacklo_pd(lower, lower), w11 = _mm_unpackhi_pd(lower, lower);
            const double* c00 = channels + 4 * sample.at;
            const double* c10 = c00 + 4;
            const double* c01 = c00 + 4 * stride;
            const double* c11 = c01 + 4;
            // (red, green) and (blue, coverage), neighbour after neighbour.
            __m128d rg = _mm_mul_pd(_mm_loadu_pd(c00), w00);
            __m128d bc = _mm_mul_pd(_mm_loadu_pd(c00 + 2), w00);
            rg = _mm_add_pd(rg, _mm_mul_pd(_mm_loadu_pd(c10), w10));
            bc = _mm_add_pd(bc, _mm_mul_pd(_mm_loadu_pd(c10 + 2), w10));
            rg = _mm_add_pd(rg, _mm_mul_pd(_mm_loadu_pd(c01), w01));
            bc = _mm_add_pd(bc, _mm_mul_pd(_mm_loadu_pd(c01 + 2), w01));
            rg = _mm_add_pd(rg, _mm_mul_pd(_mm_loadu_pd(c11), w11));
            bc = _mm_add_pd(bc, _mm_mul_pd(_mm_loadu_pd(c11 + 2), w11));
            const __m128d coverage = _mm_unpackhi_pd(bc, bc);
            if (_mm_comile_sd(coverage, _mm_set_sd(1e-9))) continue;
            Rgb& pixel = target[sample.x];
            const __m128i below = _mm_setr_epi32(pixel.r, pixel.g, pixel.b, 0);
            const __m128d rest = _mm_sub_pd(one, coverage);
            const __m128d red_green = _mm_add_pd(rg, _mm_mul_pd(_mm_cvtepi32_pd(below), rest));
            const __m128d blue = _mm_add_sd(bc, _mm_mul_sd(_mm_cvtepi32_pd(_mm_srli_si128(below, 8)), rest));
            // Clamped to 0 to 255 by the saturating packs.
            const __m128i whole_channels =
                _mm_unpacklo_epi64(round_lanes(red_green), round_lanes(_mm_unpacklo_pd(blue, blue)));
            const __m128i bytes =
                _mm_packus_epi16(_mm_packs_epi32(whole_channels, whole_channels), _mm_setzero_si128());
            pixel = colour_of(static_cast<std::uint32_t>(_mm_cvtsi128_si32(bytes)));
        }
    }
}

// Prepared once: the needle's image premultiplied (colour and coverage in one
// word, 0 where transparent) inside a border of transparent pixels, so a
// sample needs no bounds test, and the convex outline of its drawn pixels.
// Its own look: its angle. As last taken: its turn, the first part of each
// canvas column's sample coordinates, and the footprint row by row inside
// its turned outline. A needle pixel whose four neighbours are all
// transparent is left alone, and a canvas row is sampled only inside the
// turned outline: short cuts whose result is certain.
class NeedleDrawing final : public ElementDrawing {
public:
    using ElementDrawing::ElementDrawing;

private:
    bool take_own_look(const ElementState& state, int) override {
        const bool changed = !same_double(state.needle_angle, angle_);
        angle_ = state.needle_angle;
        return changed;
    }

    void follow_look(const ElementState& state, int zoom, int canvas_width, int canvas_height,
                     Footprint& footprint) override {
        if (premultiplied_.empty() || prepared_transparent_ != black_transparent())
            prepare(state.image, black_transparent());
        turn_ = turn_needle(state, zoom, canvas_width, canvas_height);
        if (outline_.empty() || turn_.first_x > turn_.last_x || turn_.first_y > turn_.last_y) return;
        const double* centres = pixel_centres(zoom, std::max(canvas_width, canvas_height));
        take_columns(centres);
        take_footprint(centres, zoom, footprint);
    }

    // The premultiplied image and the outline, for black transparent or not.
    void prepare(const Bitmap& image, bool black_transparent) {
        padded_width_ = image.width() + 2;
        padded_height_ = image.height() + 2;
        premultiplied_.assign(static_cast<std::size_t>(padded_width_) * padded_height_, 0u);
        channels_.assign(premultiplied_.size() * 4, 0.0);
        // The outline: where a sample can reach a drawn pixel, which is less
        // than one image pixel across and down from it; with a little to spare
        // for rounding, the hull of the squares of half-width 1.01 about the
        // first and the last drawn pixel of each row.
        constexpr double kReach = 1.01;
        std::vector<Corner> reach;
        for (int y = 0; y < image.height(); ++y) {
            int first = -1, last = -1;
            for (int x = 0; x < image.width(); ++x) {
                const Rgb colour = image.at(x, y);
                if (black_transparent && colour.is_black()) continue;
                const std::size_t at = static_cast<std::size_t>(y + 1) * padded_width_ + x + 1;
                premultiplied_[at] = premultiplied(colour);
                channels_[4 * at] = colour.r;
                channels_[4 * at + 1] = colour.g;
                channels_[4 * at + 2] = colour.b;
                channels_[4 * at + 3] = 1.0;
                if (first < 0) first = x;
                last = x;
            }
            if (first < 0) continue;
            for (int x : {first, last})
                for (double dx : {-kReach, kReach})
                    for (double dy : {-kReach, kReach}) reach.push_back({x + dx, y + dy});
        }
        outline_ = convex_hull(std::move(reach));
        prepared_transparent_ = black_transparent;
    }

    // Per canvas column of the turned box, the first part of each sample
    // coordinate: (pivot_x + u * cosine, pivot_y - u * sine).
    void take_columns(const double* centres) {
        const int columns = turn_.last_x - turn_.first_x + 1;
        columns_.resize(2 * static_cast<std::size_t>(columns));
        for (int i = 0; i < columns; ++i) {
            const double u = centres[turn_.first_x + i] - turn_.centre_x;
            columns_[2 * i] = turn_.pivot_x + u * turn_.cosine;
            columns_[2 * i + 1] = turn_.pivot_y - u * turn_.sine;
        }
    }

    // The outline turned onto the gauge; each canvas row samples only where
    // its pixel centres lie inside it. Left empty when no row does.
    void take_footprint(const double* centres, int zoom, Footprint& footprint) {
        std::vector<Corner>& turned = turned_outline_;
        turned.clear();
        for (const Corner& corner : outline_) {
            const double a = corner.x - turn_.pivot_x;
            const double b = corner.y - turn_.pivot_y;
            turned.push_back({turn_.centre_x + a * turn_.cosine - b * turn_.sine,
                              turn_.centre_y + a * turn_.sine + b * turn_.cosine});
        }
        const int height = turn_.last_y - turn_.first_y + 1;
        // Per row, the lowest and highest x of the outline (as x and y).
        std::vector<Corner>& ends = outline_ends_;
        ends.assign(height, Corner{HUGE_VAL, -HUGE_VAL});
        outline_rows(turned, centres, zoom, turn_.first_y, ends);
        std::vector<Span>& rows = footprint.rows;
        rows.assign(height, Span{});
        bool any = false;
        for (int cy = turn_.first_y; cy <= turn_.last_y; ++cy) {
            const Corner& row = ends[cy - turn_.first_y];
            if (row.x > row.y) continue;
            const int begin = std::max(turn_.first_x, ceil_int(row.x * zoom - 0.5));
            const int end = std::min(turn_.last_x, floor_int(row.y * zoom - 0.5)) + 1;
            if (begin >= end) continue;
            rows[cy - turn_.first_y] = {begin, end};
            any = true;
        }
        if (any)
            footprint.rect = {turn_.first_x, turn_.first_y, turn_.last_x - turn_.first_x + 1, height};
        else
            rows.clear();
    }

    void draw_shown(Canvas& canvas, const CanvasRegion& region, const ElementState&, int zoom,
                    bool) const override {
        const Footprint& drawn = footprint();
        NeedleRun run;
        run.words = premultiplied_.data();
        run.channels = channels_.data();
        run.stride = padded_width_;
        run.last_column = static_cast<unsigned>(padded_width_ - 2);
        run.last_row = static_cast<unsigned>(padded_height_ - 2);
        run.columns = columns_.data();
        run.first_x = turn_.first_x;
        const double* centres = pixel_centres(zoom, drawn.rect.y + drawn.rect.height);
        for_each_row(region, [&](int cy, const std::vector<Span>& wanted) {
            const Span outline = drawn.rows[cy - drawn.rect.y];
            if (outline.empty()) return;
            const double v = centres[cy] - turn_.centre_y;
            run.row_x = v * turn_.sine;
            run.row_y = v * turn_.cosine;
            Rgb* target = canvas.row(cy);
            for_each_overlap(wanted, outline, [&](int from, int to) { draw_needle_run(run, target, from, to); });
        });
    }

    double angle_ = 0.0;

    // Premultiplied image in a one-pixel transparent border, as prepared for
    // black transparent or not, once as a word per pixel and once as four
    // doubles per pixel.
    std::vector<std::uint32_t> premultiplied_;
    std::vector<double> channels_;
    int padded_width_ = 0;
    int padded_height_ = 0;
    bool prepared_transparent_ = false;
    // The corners of the convex outline, in image pixels, within which a
    // sample can reach a drawn pixel (none when nothing is drawn).
    std::vector<Corner> outline_;

    NeedleTurn turn_{};
    std::vector<double> columns_;
    std::vector<Corner> turned_outline_;  // room for working out the footprint
    std::vector<Corner> outline_ends_;
};

}  // namespace

extern const ElementKind kNeedleKind = {
    .kind = gauge::kNeedle, .name = "needle", .install = install, .update = update,
    .draw = draw_plain, .fast_drawing = fast_drawing_of<NeedleDrawing>};

}  // namespace host
