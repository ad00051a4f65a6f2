#include "element_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <emmintrin.h>

#include "drawing_precision.h"
#include "meanings.h"
#include "text_drawing.h"

namespace host {

using Corner = ElementDrawing::Corner;

namespace {

bool same_double(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The runs of row y of `bitmap` whose pixels are not black.
std::vector<Span> runs_not_black(const Bitmap& bitmap, int y) {
    std::vector<Span> runs;
    const Rgb* row = bitmap.row(y);
    for (int x = 0; x < bitmap.width();) {
        if (row[x].is_black()) {
            ++x;
            continue;
        }
        const int begin = x;
        while (x < bitmap.width() && !row[x].is_black()) ++x;
        runs.push_back({begin, x});
    }
    return runs;
}

std::uint32_t premultiplied(Rgb colour) {
    return colour.r | (colour.g << 8) | (colour.b << 16) | 0xFF000000u;
}

Rgb colour_of(std::uint32_t word) {
    return {static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word >> 16)};
}

// (i + 0.5) / zoom for i from 0 to count - 1: the centre of canvas pixel i
// in gauge pixels, as the plain renderer divides it out, worked out once per
// zoom. Valid until the next call.
const double* pixel_centres(int zoom, int count) {
    static std::map<int, std::vector<double>> centres;
    std::vector<double>& table = centres[zoom];
    for (int i = static_cast<int>(table.size()); i < count; ++i) table.push_back((i + 0.5) / zoom);
    return table.data();
}

// The convex hull of `points`, corner after corner (Andrew's monotone chain).
std::vector<Corner> convex_hull(std::vector<Corner> points) {
    std::sort(points.begin(), points.end(),
              [](const Corner& a, const Corner& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (points.size() < 3) return points;
    auto turn = [](const Corner& o, const Corner& a, const Corner& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<Corner> hull(2 * points.size());
    std::size_t k = 0;
    for (const Corner& point : points) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], point) <= 0) --k;
        hull[k++] = point;
    }
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    hull.resize(k - 1);
    return hull;
}

// Where each canvas row's pixel centres (at y = centres[row] on the gauge)
// cross a convex outline: rows[row - first_row] is widened to reach the
// lowest and highest x at which that line meets the outline's edges.
void outline_rows(const std::vector<Corner>& outline, const double* centres, int zoom, int first_row,
                  std::vector<Corner>& rows) {
    const int last_row = first_row + static_cast<int>(rows.size()) - 1;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Corner& a = outline[i];
        const Corner& b = outline[(i + 1) % outline.size()];
        // The rows whose centre line lies within the edge's height.
        const int from = std::max(first_row, ceil_int(std::min(a.y, b.y) * zoom - 0.5));
        const int to = std::min(last_row, floor_int(std::max(a.y, b.y) * zoom - 0.5));
        if (from > to) continue;
        if (a.y == b.y) {
            Corner& ends = rows[from - first_row];
            ends.x = std::min({ends.x, a.x, b.x});
            ends.y = std::max({ends.y, a.x, b.x});
            continue;
        }
        const double slope = (b.x - a.x) / (b.y - a.y);
        for (int row = from; row <= to; ++row) {
            const double x = a.x + slope * (centres[row] - a.y);
            Corner& ends = rows[row - first_row];
            ends.x = std::min(ends.x, x);
            ends.y = std::max(ends.y, x);
        }
    }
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

}  // namespace

ElementDrawing::ElementDrawing(const ElementState& state) : element_(state.element), kind_(state.element->kind) {
    switch (kind_) {
        case gauge::kStaticImage:
            drawn_runs_.reserve(state.image.height());
            for (int y = 0; y < state.image.height(); ++y) drawn_runs_.push_back(runs_not_black(state.image, y));
            break;
        case gauge::kMovingImage:
            window_runs_.reserve(state.mask.height());
            for (int y = 0; y < state.mask.height(); ++y) window_runs_.push_back(runs_not_black(state.mask, y));
            break;
        default:
            break;
    }
}

bool ElementDrawing::Look::same_but_offsets(const Look& other) const {
    return shown == other.shown && black_transparent == other.black_transparent &&
           position.x == other.position.x && position.y == other.position.y && pivot.x == other.pivot.x &&
           pivot.y == other.pivot.y && same_double(angle, other.angle) && text == other.text &&
           text_attributes == other.text_attributes;
}

bool ElementDrawing::Look::same_as(const Look& other) const {
    return same_but_offsets(other) && same_double(offset_x, other.offset_x) && same_double(offset_y, other.offset_y);
}

ElementDrawing::Look ElementDrawing::look_of(const ElementState& state) const {
    const gauge::Element& element = *state.element;
    Look look;
    look.shown = (element.draw_flags & gauge::kHiddenFlag) == 0;
    look.black_transparent = (element.draw_flags & gauge::kDrawBlackTransparent) != 0;
    look.position = element.position;
    look.pivot = element.pivot;
    switch (kind_) {
        case gauge::kNeedle:
            look.angle = state.needle_angle;
            break;
        case gauge::kMovingImage: {
            const auto& strip = state.moving_image();
            look.offset_x = strip_offset(state.x_value, strip.min_x, strip.max_x, state.image.width() - state.mask.width());
            look.offset_y =
                strip_offset(state.y_value, strip.min_y, strip.max_y, state.image.height() - state.mask.height());
            break;
        }
        case gauge::kTextField: {
            std::memcpy(look.text.data(), state.text(), strnlen(state.text(), look.text.size()));
            const auto* record = reinterpret_cast<const std::uint8_t*>(state.element);
            std::memcpy(look.text_attributes.data(), record + kTextLookBegin, look.text_attributes.size());
            break;
        }
        default:
            break;
    }
    return look;
}

void ElementDrawing::Footprint::add_to(CanvasRegion& region) const {
    if (rect.empty()) return;
    if (rows.empty()) {
        region.add(rect);
        return;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) region.add(rect.y + static_cast<int>(i), rows[i]);
}

void ElementDrawing::strip_pixels(const ElementState& state, const Look& look, int zoom, std::vector<int>& columns,
                                  std::vector<int>& rows) const {
    // The strip pixel under each canvas column and row of the window, as
    // the plain renderer picks it.
    columns.resize(static_cast<std::size_t>(state.mask.width()) * zoom);
    rows.resize(static_cast<std::size_t>(state.mask.height()) * zoom);
    const double* centres = pixel_centres(zoom, static_cast<int>(std::max(columns.size(), rows.size())));
    for (int column = 0; column < static_cast<int>(columns.size()); ++column) {
        const int sx = floor_int(look.offset_x + centres[column]);
        columns[column] = sx >= 0 && sx < state.image.width() ? sx : -1;
    }
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        const int sy = floor_int(look.offset_y + centres[row]);
        rows[row] = sy >= 0 && sy < state.image.height() ? sy : -1;
    }
}

bool ElementDrawing::take_look(const ElementState& state, int zoom, int canvas_width, int canvas_height,
                               CanvasRegion* region) {
    Look look = look_of(state);
    if (taken_ && look.same_as(look_)) return false;
    if (taken_ && kind_ == gauge::kMovingImage && look.shown && look.same_but_offsets(look_)) {
        // A strip that moved less than it takes to show other strip pixels
        // (a drum creeping by a fraction of a pixel) looks the same.
        strip_pixels(state, look, zoom, new_strip_columns_, new_strip_rows_);
        if (new_strip_columns_ == strip_columns_ && new_strip_rows_ == strip_rows_) {
            look_ = std::move(look);
            return false;
        }
    }
    if (taken_ && region) footprint_.add_to(*region);
    look_ = std::move(look);
    taken_ = true;
    follow_look(state, zoom, canvas_width, canvas_height);
    if (region) footprint_.add_to(*region);
    return true;
}

void ElementDrawing::prepare_needle(const Bitmap& image, bool black_transparent) {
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

void ElementDrawing::follow_look(const ElementState& state, int zoom, int canvas_width, int canvas_height) {
    footprint_.rect = {};
    footprint_.rows.clear();  // keeping its room
    box_.reset();
    if (!look_.shown) return;
    const gauge::Element& element = *state.element;
    switch (kind_) {
        case gauge::kStaticImage:
            footprint_.rect = {(element.position.x - element.pivot.x) * zoom, (element.position.y - element.pivot.y) * zoom,
                               state.image.width() * zoom, state.image.height() * zoom};
            break;
        case gauge::kMovingImage: {
            footprint_.rect = {element.position.x * zoom, element.position.y * zoom, state.mask.width() * zoom,
                               state.mask.height() * zoom};
            strip_pixels(state, look_, zoom, strip_columns_, strip_rows_);
            break;
        }
        case gauge::kTextField:
            box_ = text_field_box(state.text_field(), look_.text.data(), zoom);
            if (box_) footprint_.rect = {element.position.x * zoom, element.position.y * zoom, box_->width(), box_->height()};
            break;
        case gauge::kNeedle: {
            if (premultiplied_.empty() || prepared_transparent_ != look_.black_transparent)
                prepare_needle(state.image, look_.black_transparent);
            turn_ = turn_needle(state, zoom, canvas_width, canvas_height);
            if (outline_.empty() || turn_.first_x > turn_.last_x || turn_.first_y > turn_.last_y) return;
            const int columns = turn_.last_x - turn_.first_x + 1;
            const double* centres = pixel_centres(zoom, std::max(canvas_width, canvas_height));
            columns_.resize(2 * static_cast<std::size_t>(columns));
            for (int i = 0; i < columns; ++i) {
                const double u = centres[turn_.first_x + i] - turn_.centre_x;
                columns_[2 * i] = turn_.pivot_x + u * turn_.cosine;
                columns_[2 * i + 1] = turn_.pivot_y - u * turn_.sine;
            }
            // The outline turned onto the gauge; each canvas row samples
            // only where its pixel centres lie inside it.
            std::vector<Corner>& turned = turned_outline_;
            turned.clear();
            for (const Corner& corner : outline_) {
                const double a = corner.x - turn_.pivot_x;
                const double b = corner.y - turn_.pivot_y;
                turned.push_back({turn_.centre_x + a * turn_.cosine - b * turn_.sine,
                                  turn_.centre_y + a * turn_.sine + b * turn_.cosine});
            }
            footprint_.rect = {turn_.first_x, turn_.first_y, columns, turn_.last_y - turn_.first_y + 1};
            footprint_.rows.assign(footprint_.rect.height, Span{});
            // Per row, the lowest and highest x of the outline (as x and y).
            std::vector<Corner>& ends = outline_ends_;
            ends.assign(footprint_.rect.height, Corner{HUGE_VAL, -HUGE_VAL});
            outline_rows(turned, centres, zoom, turn_.first_y, ends);
            bool any = false;
            for (int cy = turn_.first_y; cy <= turn_.last_y; ++cy) {
                const Corner& row = ends[cy - turn_.first_y];
                if (row.x > row.y) continue;
                const int begin = std::max(turn_.first_x, ceil_int(row.x * zoom - 0.5));
                const int end = std::min(turn_.last_x, floor_int(row.y * zoom - 0.5)) + 1;
                if (begin >= end) continue;
                footprint_.rows[cy - turn_.first_y] = {begin, end};
                any = true;
            }
            if (!any) {
                footprint_.rect = {};
                footprint_.rows.clear();
            }
            break;
        }
        default:
            break;
    }
}

const Rgb* ElementDrawing::image_row(const Bitmap& image, int zoom, int y) const {
    if (zoom == 1) return image.row(y);
    std::vector<Rgb>& widened = widened_rows_[zoom];
    const int width = image.width() * zoom;
    if (widened.empty()) {
        widened.resize(static_cast<std::size_t>(width) * image.height());
        for (int row = 0; row < image.height(); ++row)
            for (int x = 0; x < image.width(); ++x)
                std::fill_n(widened.data() + static_cast<std::size_t>(row) * width + x * zoom, zoom, image.at(x, row));
    }
    return widened.data() + static_cast<std::size_t>(y) * width;
}

void ElementDrawing::draw(Canvas& canvas, const CanvasRegion& region, const ElementState& state, int zoom,
                          bool onto_black) const {
    if (!look_.shown || footprint_.rect.empty() || region.empty()) return;
    switch (kind_) {
        case gauge::kStaticImage: draw_image(canvas, region, state, zoom, onto_black); break;
        case gauge::kNeedle: draw_needle(canvas, region, zoom); break;
        case gauge::kMovingImage: draw_strip(canvas, region, state, zoom); break;
        case gauge::kTextField: draw_text(canvas, region); break;
        default: break;
    }
}

void ElementDrawing::draw_image(Canvas& canvas, const CanvasRegion& region, const ElementState& state, int zoom,
                                bool onto_black) const {
    const CanvasRect& rect = footprint_.rect;
    const int top = std::max(rect.y, region.first_row());
    const int bottom = std::min(rect.y + rect.height - 1, region.last_row());
    const bool every_pixel = !look_.black_transparent || onto_black;
    for (int y = top; y <= bottom; ++y) {
        const std::vector<Span>& wanted = region.row(y);
        if (wanted.empty()) continue;
        const int image_y = (y - rect.y) / zoom;
        const Rgb* source = image_row(state.image, zoom, image_y);
        Rgb* target = canvas.row(y);
        auto copy = [&](int from, int to) {
            std::memcpy(target + from, source + (from - rect.x), (to - from) * sizeof(Rgb));
        };
        if (every_pixel) {
            for_each_overlap(wanted, {rect.x, rect.x + rect.width}, copy);
        } else {
            for (const Span& run : drawn_runs_[image_y])
                for_each_overlap(wanted, {rect.x + run.begin * zoom, rect.x + run.end * zoom}, copy);
        }
    }
}

void ElementDrawing::draw_needle(Canvas& canvas, const CanvasRegion& region, int zoom) const {
    const int top = std::max(footprint_.rect.y, region.first_row());
    const int bottom = std::min(footprint_.rect.y + footprint_.rect.height - 1, region.last_row());
    NeedleRun run;
    run.words = premultiplied_.data();
    run.channels = channels_.data();
    run.stride = padded_width_;
    run.last_column = static_cast<unsigned>(padded_width_ - 2);
    run.last_row = static_cast<unsigned>(padded_height_ - 2);
    run.columns = columns_.data();
    run.first_x = turn_.first_x;
    const double* centres = pixel_centres(zoom, bottom + 1);
    for (int cy = top; cy <= bottom; ++cy) {
        const Span outline = footprint_.rows[cy - footprint_.rect.y];
        if (outline.empty() || region.row(cy).empty()) continue;
        const double v = centres[cy] - turn_.centre_y;
        run.row_x = v * turn_.sine;
        run.row_y = v * turn_.cosine;
        Rgb* target = canvas.row(cy);
        for_each_overlap(region.row(cy), outline, [&](int from, int to) { draw_needle_run(run, target, from, to); });
    }
}

void ElementDrawing::draw_strip(Canvas& canvas, const CanvasRegion& region, const ElementState& state,
                                int zoom) const {
    const CanvasRect& rect = footprint_.rect;
    const int top = std::max(rect.y, region.first_row());
    const int bottom = std::min(rect.y + rect.height - 1, region.last_row());
    const bool transparent = look_.black_transparent;
    for (int y = top; y <= bottom; ++y) {
        const std::vector<Span>& wanted = region.row(y);
        if (wanted.empty()) continue;
        const int strip_y = strip_rows_[y - rect.y];
        if (strip_y < 0) continue;
        const Rgb* strip = state.image.row(strip_y);
        const int* columns = strip_columns_.data();
        Rgb* target = canvas.row(y);
        for (const Span& run : window_runs_[(y - rect.y) / zoom])
            for_each_overlap(wanted, {rect.x + run.begin * zoom, rect.x + run.end * zoom}, [&](int from, int to) {
                for (int x = from; x < to; ++x) {
                    const int strip_x = columns[x - rect.x];
                    if (strip_x < 0) continue;
                    const Rgb colour = strip[strip_x];
                    if (transparent && colour.is_black()) continue;
                    target[x] = colour;
                }
            });
    }
}

void ElementDrawing::draw_text(Canvas& canvas, const CanvasRegion& region) const {
    const CanvasRect& rect = footprint_.rect;
    const int top = std::max(rect.y, region.first_row());
    const int bottom = std::min(rect.y + rect.height - 1, region.last_row());
    const bool transparent = look_.black_transparent;
    for (int y = top; y <= bottom; ++y) {
        const std::vector<Span>& wanted = region.row(y);
        if (wanted.empty()) continue;
        const Rgb* source = box_->row(y - rect.y);
        Rgb* target = canvas.row(y);
        for_each_overlap(wanted, {rect.x, rect.x + rect.width}, [&](int from, int to) {
            if (!transparent) {
                std::memcpy(target + from, source + (from - rect.x), (to - from) * sizeof(Rgb));
                return;
            }
            for (int x = from; x < to; ++x)
                if (!source[x - rect.x].is_black()) target[x] = source[x - rect.x];
        });
    }
}

}  // namespace host
