// A moving image: a strip seen through its mask, moved by two axis values.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "drawing_precision.h"
#include "element_drawing.h"
#include "element_kinds.h"
#include "host_error.h"

namespace host {

// Maps value from [minimum, maximum] onto 0 to travel. For example, value 75 with bounds 50 to 150
// and travel 40 gives share 0.25, so offset 10. Values outside the bounds are clamped to the ends.
// Equal bounds or a NaN value give 0, which avoids dividing by zero.
double strip_offset(double value, double minimum, double maximum, int travel) {
    if (minimum == maximum || std::isnan(value)) return 0.0;
    double share = (value - minimum) / (maximum - minimum);
    share = std::clamp(share, 0.0, 1.0);
    return share * travel;
}

namespace {

void install(ElementState& state, void* module_handle, const std::string&) {
    state.image = Bitmap::load_resource(module_handle, state.element->image_id);
    // The mask is read from the resource three ids after the strip's.
    state.mask = Bitmap::load_resource(module_handle, state.element->image_id + 3);
}

void update(ElementState& state, const SimulationState& simulation, const std::string&) {
    auto& strip = state.moving_image();
    refresh(strip.source_x, simulation);
    refresh(strip.source_y, simulation);
    // An axis callback is handed its moving image's address.
    const auto address = static_cast<gauge::u32>(reinterpret_cast<std::uintptr_t>(state.element));
    // A callback, when set, replaces the source's value for that axis.
    state.x_value = strip.callback_x ? strip.callback_x(address) : strip.source_x.value;
    state.y_value = strip.callback_y ? strip.callback_y(address) : strip.source_y.value;
}

// The strip's offsets along both axes, in strip pixels.
struct StripOffsets {
    double x;
    double y;
};

StripOffsets offsets_of(const ElementState& state) {
    const auto& strip = state.moving_image();
    // The travel is the strip's size less the window's size. A 200-pixel-wide strip behind a
    // 50-pixel mask moves from offset 0 to 150.
    return {strip_offset(state.x_value, strip.min_x, strip.max_x, state.image.width() - state.mask.width()),
            strip_offset(state.y_value, strip.min_y, strip.max_y, state.image.height() - state.mask.height())};
}

void draw_plain(Canvas& canvas, const ElementState& state, int zoom) {
    const Bitmap& strip = state.image;
    const Bitmap& mask = state.mask;
    const gauge::Element& element = *state.element;
    const bool transparent = black_is_transparent(element);
    const StripOffsets offset = offsets_of(state);
    const int left = element.position.x * zoom;
    const int top = element.position.y * zoom;
    for (int row = 0; row < mask.height() * zoom; ++row)
        for (int column = 0; column < mask.width() * zoom; ++column) {
            // One mask pixel covers zoom by zoom canvas pixels; black ones hide the strip.
            if (mask.at(column / zoom, row / zoom).is_black()) continue;
            // Nearest strip pixel under the centre of this canvas pixel.
            const int sx = static_cast<int>(std::floor(offset.x + (column + 0.5) / zoom));
            const int sy = static_cast<int>(std::floor(offset.y + (row + 0.5) / zoom));
            if (sx < 0 || sy < 0 || sx >= strip.width() || sy >= strip.height()) continue;
            const Rgb colour = strip.at(sx, sy);
            if (transparent && colour.is_black()) continue;
            if (canvas.contains(left + column, top + row)) canvas.set(left + column, top + row, colour);
        }
}

// Prepared once: the runs of each mask row that let the strip show. Its own
// look: the strip's offsets; and as last taken, which strip pixel each canvas
// column and row of the window shows, so that a strip moved by less than it
// takes to show other pixels is not drawn again.
class MovingImageDrawing final : public ElementDrawing {
public:
    explicit MovingImageDrawing(const ElementState& state) : ElementDrawing(state) {
        window_runs_.reserve(state.mask.height());
        // Each mask row's non-black runs are found once here. The mask's size is the window's
        // footprint for every later drawing.
        for (int y = 0; y < state.mask.height(); ++y) window_runs_.push_back(runs_not_black(state.mask, y));
    }

private:
    bool take_own_look(const ElementState& state, int) override {
        const StripOffsets offsets = offsets_of(state);
        // Moving the offsets only reports a possible change; looks_alike then decides whether
        // other pixels would really show.
        const bool changed = !same_double(offsets.x, offsets_.x) || !same_double(offsets.y, offsets_.y);
        offsets_ = offsets;
        return changed;
    }

    bool looks_alike(const ElementState& state, int zoom) override {
        strip_pixels(state, zoom, new_strip_columns_, new_strip_rows_);
        // Equal tables mean each canvas pixel would take the same strip pixel, so the window is
        // not drawn again.
        return new_strip_columns_ == strip_columns_ && new_strip_rows_ == strip_rows_;
    }

    void follow_look(const ElementState& state, int zoom, int, int, Footprint& footprint) override {
        const gauge::Element& element = *state.element;
        footprint.rect = {element.position.x * zoom, element.position.y * zoom, state.mask.width() * zoom,
                          state.mask.height() * zoom};
        // Takes the mapping that draw_shown reads from strip_columns_ and strip_rows_.
        strip_pixels(state, zoom, strip_columns_, strip_rows_);
    }

    // The strip pixel under each canvas column and row of the window, as the
    // plain renderer picks it (-1 where none).
    void strip_pixels(const ElementState& state, int zoom, std::vector<int>& columns, std::vector<int>& rows) const {
        columns.resize(static_cast<std::size_t>(state.mask.width()) * zoom);
        rows.resize(static_cast<std::size_t>(state.mask.height()) * zoom);
        // One table of centres serves both axes, so it is sized for the longer one.
        const double* centres = pixel_centres(zoom, static_cast<int>(std::max(columns.size(), rows.size())));
        for (int column = 0; column < static_cast<int>(columns.size()); ++column) {
            const int sx = floor_int(offsets_.x + centres[column]);
            columns[column] = sx >= 0 && sx < state.image.width() ? sx : -1;
        }
        for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
            const int sy = floor_int(offsets_.y + centres[row]);
            rows[row] = sy >= 0 && sy < state.image.height() ? sy : -1;
        }
    }

    void draw_shown(Canvas& canvas, const CanvasRegion& region, const ElementState& state, int zoom,
                    bool) const override {
        const CanvasRect& rect = footprint().rect;
        const bool transparent = black_transparent();
        for_each_row(region, [&](int y, const std::vector<Span>& wanted) {
            // A strip row of -1 leaves the whole canvas row untouched, as the plain drawing's
            // bounds test does.
            const int strip_y = strip_rows_[y - rect.y];
            if (strip_y < 0) return;
            const Rgb* strip = state.image.row(strip_y);
            const int* columns = strip_columns_.data();
            Rgb* target = canvas.row(y);
            // Runs are in mask pixels, so the mask row is the canvas row divided by zoom, and the
            // run's ends are scaled by zoom before being clipped to the wanted spans.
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
        });
    }

    // The non-black runs of each mask row, indexed by mask row.
    std::vector<std::vector<Span>> window_runs_;
    StripOffsets offsets_{};
    std::vector<int> strip_columns_;
    std::vector<int> strip_rows_;
    std::vector<int> new_strip_columns_;  // the same for a look being taken
    std::vector<int> new_strip_rows_;
};

}  // namespace

// Registers the kind with its plain drawing and its fast drawing.
extern const ElementKind kMovingImageKind = {
    .kind = gauge::kMovingImage, .name = "moving image", .install = install, .update = update,
    .draw = draw_plain, .fast_drawing = fast_drawing_of<MovingImageDrawing>};

}  // namespace host
