// A static image: the bitmap with its pivot at its position. While the tree
// is installed, its record's `image` points at the host's record of the
// loaded bitmap (ImageRecord).
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "element_drawing.h"
#include "element_kinds.h"
#include "host_error.h"
#include "meanings.h"

namespace host {

namespace {

// Stored as the first field of the image record that attach builds, ahead of the bitmap's width
// and height.
constexpr std::uint32_t kImageRecordTag = 0x474D4942;  // "BIMG"

// Loads the bitmap once, at install; the module and resource id come from the element record.
void install(ElementState& state, void* module_handle, const std::string&) {
    state.image = Bitmap::load_resource(module_handle, state.element->image_id);
}

// Builds the record from the bitmap install loaded, so attach must follow install. The gauge's
// record then points into this state, which must stay in place until detach clears the pointer.
void attach(ElementState& state) {
    state.image_record = {kImageRecordTag, state.image.width(), state.image.height()};
    state.static_image().image = &state.image_record;
}

void detach(ElementState& state) { state.static_image().image = nullptr; }

// Each bitmap pixel becomes a zoom x zoom block, placed so the pivot lands on the position, with
// pixels off the canvas skipped one by one. E.g. position (10, 20), pivot (4, 4), zoom 2: left 6,
// top 16, so the bitmap's top-left pixel covers canvas columns 12..13 and rows 32..33.
void draw_plain(Canvas& canvas, const ElementState& state, int zoom) {
    const gauge::Element& element = *state.element;
    const Bitmap& image = state.image;
    const bool transparent = black_is_transparent(element);
    const int left = element.position.x - element.pivot.x;
    const int top = element.position.y - element.pivot.y;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const Rgb colour = image.at(x, y);
            // With black transparent, black pixels leave what is already on the canvas.
            if (transparent && colour.is_black()) continue;
            for (int dy = 0; dy < zoom; ++dy)
                for (int dx = 0; dx < zoom; ++dx) {
                    const int cx = (left + x) * zoom + dx;
                    const int cy = (top + y) * zoom + dy;
                    if (canvas.contains(cx, cy)) canvas.set(cx, cy, colour);
                }
        }
}

// Prepared once: the runs of each bitmap row that are drawn when black is
// transparent, and the rows widened to each zoom, so a row is drawn by
// copying runs rather than testing pixel after pixel. Its look is the one
// every kind shares.
class StaticImageDrawing final : public ElementDrawing {
public:
    // The runs are found once per bitmap row here, so each frame only copies them.
    explicit StaticImageDrawing(const ElementState& state) : ElementDrawing(state) {
        drawn_runs_.reserve(state.image.height());
        for (int y = 0; y < state.image.height(); ++y) drawn_runs_.push_back(runs_not_black(state.image, y));
    }

    // A hidden element reports an empty rectangle.
    CanvasRect image_rect() const override { return shown() ? footprint().rect : CanvasRect{}; }

private:
    // Always false: a static image has no look of its own beyond the shared one.
    bool take_own_look(const ElementState&, int) override { return false; }

    // The same placement as draw_plain: a 30 x 20 bitmap at zoom 3 gives a 90 x 60 rectangle whose
    // corner is (position - pivot) * 3.
    void follow_look(const ElementState& state, int zoom, int, int, Footprint& footprint) override {
        const gauge::Element& element = *state.element;
        footprint.rect = {(element.position.x - element.pivot.x) * zoom, (element.position.y - element.pivot.y) * zoom,
                          state.image.width() * zoom, state.image.height() * zoom};
    }

    void draw_shown(Canvas& canvas, const CanvasRegion& region, const ElementState& state, int zoom,
                    bool onto_black) const override {
        const CanvasRect& rect = footprint().rect;
        // Copying black onto a canvas known to be black changes nothing, so the whole row can then
        // be copied at once.
        const bool every_pixel = !black_transparent() || onto_black;
        for_each_row(region, [&](int y, const std::vector<Span>& wanted) {
            // Integer division maps canvas rows to bitmap rows: at zoom 3, canvas rows rect.y to
            // rect.y + 2 all read bitmap row 0.
            const int image_y = (y - rect.y) / zoom;
            const Rgb* source = image_row(state.image, zoom, image_y);
            Rgb* target = canvas.row(y);
            auto copy = [&](int from, int to) {
                // The source row starts at the rectangle's left edge, so canvas column `from`
                // reads widened column from - rect.x.
                std::memcpy(target + from, source + (from - rect.x), (to - from) * sizeof(Rgb));
            };
            if (every_pixel) {
                for_each_overlap(wanted, {rect.x, rect.x + rect.width}, copy);
            } else {
                // Run columns are in bitmap pixels and are scaled by zoom: run [2, 5) at zoom 2
                // with rect.x 100 covers canvas columns [104, 110).
                for (const Span& run : drawn_runs_[image_y])
                    for_each_overlap(wanted, {rect.x + run.begin * zoom, rect.x + run.end * zoom}, copy);
            }
        });
    }

    // Row y of the image, each pixel repeated `zoom` times.
    const Rgb* image_row(const Bitmap& image, int zoom, int y) const {
        // At zoom 1 the bitmap's own row is used without copying.
        if (zoom == 1) return image.row(y);
        // One widened copy of the whole bitmap per zoom, built the first time that zoom is drawn
        // and kept for this object's life; the map is mutable because drawing is const.
        std::vector<Rgb>& widened = widened_rows_[zoom];
        const int width = image.width() * zoom;
        if (widened.empty()) {
            widened.resize(static_cast<std::size_t>(width) * image.height());
            for (int row = 0; row < image.height(); ++row)
                for (int x = 0; x < image.width(); ++x)
                    std::fill_n(widened.data() + static_cast<std::size_t>(row) * width + x * zoom, zoom,
                                image.at(x, row));
        }
        // Each widened row holds image width times zoom pixels.
        return widened.data() + static_cast<std::size_t>(y) * width;
    }

    // Indexed by bitmap row: the spans of bitmap columns that are not black.
    std::vector<std::vector<Span>> drawn_runs_;
    mutable std::map<int, std::vector<Rgb>> widened_rows_;
};

}  // namespace

// The kind has no update routine; nothing about a static image is refreshed per frame.
extern const ElementKind kStaticImageKind = {
    .kind = gauge::kStaticImage, .name = "static image",
    .install = install, .attach = attach, .detach = detach,
    .draw = draw_plain, .fast_drawing = fast_drawing_of<StaticImageDrawing>};

}  // namespace host
