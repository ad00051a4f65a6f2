// One element as the fast renderer (frame_renderer.h) draws it: what it
// prepares once from the element's bitmaps, what the element looked like when
// it was last drawn, and its drawing restricted to a region of the canvas.
//
// Prepared once:
//   - static image: the runs of each bitmap row that are drawn when black is
//     transparent, and the rows widened to each zoom, so a row is drawn by
//     copying runs rather than testing pixel after pixel;
//   - needle: its image premultiplied (colour and coverage in one word, 0
//     where transparent) inside a border of transparent pixels, so a sample
//     needs no bounds test, and the convex outline of its drawn pixels;
//   - moving image: the runs of each mask row that let the strip show.
//
// The look (what decides the element's pixels) is taken at every frame and
// compared with the one last drawn: shown or hidden, black transparency,
// position and pivot, and by kind the needle's angle, the strip pixels
// shown in the window (its offsets, and when they changed, which strip pixel
// each canvas row and column shows), or the text with everything that goes
// into drawing its box. Only when the
// look changed is what follows from it worked out again: the needle's turn
// and its per-column sample coordinates, the strip's per-column and per-row
// strip pixels, the text's drawn box, and the footprint (the canvas pixels
// the element can touch; for a needle, row by row inside its turned outline).
//
// Drawing gives exactly the pixels of the plain renderer (renderer.h) inside
// the region: every coordinate and blend is computed with the same
// operations on the same doubles (a needle's on the SSE2 unit, which rounds
// each to a double just as the x87 does at double precision), and only where
// the result is certain without them is a short cut taken: a needle pixel
// whose four neighbours are all transparent is left alone, and a canvas row
// is sampled only inside the needle's turned outline.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "canvas.h"
#include "canvas_region.h"
#include "element_tree.h"
#include "renderer.h"

namespace host {

class ElementDrawing {
public:
    struct Corner {
        double x;
        double y;
    };

    explicit ElementDrawing(const ElementState& state);

    const gauge::Element* element() const { return element_; }
    // The next take_look takes the look as new, whatever it was.
    void forget_look() { taken_ = false; }

    // Takes the element's look as it stands. Returns true, and adds both the
    // footprint it had and the one it has now to `region` (unless null), when
    // the look differs from the one last taken (always the first time).
    bool take_look(const ElementState& state, int zoom, int canvas_width, int canvas_height, CanvasRegion* region);

    // Draws the element as last taken, inside `region` only. `onto_black`:
    // the canvas under the element is black (it is the first thing drawn),
    // so its transparent black may be drawn as black.
    void draw(Canvas& canvas, const CanvasRegion& region, const ElementState& state, int zoom,
              bool onto_black) const;

    // The canvas rectangle of a shown static image (empty otherwise).
    CanvasRect image_rect() const { return look_.shown && kind_ == gauge::kStaticImage ? footprint_.rect : CanvasRect{}; }

private:
    // Text field attributes that go into drawing its box, as raw bytes.
    static constexpr std::size_t kTextLookBegin = offsetof(gauge::TextField, box_width);
    static constexpr std::size_t kTextLookEnd = offsetof(gauge::TextField, max_length) + sizeof(gauge::u32);

    struct Look {
        bool shown = false;
        bool black_transparent = false;
        gauge::Point position{};
        gauge::Point pivot{};
        double angle = 0.0;
        double offset_x = 0.0;
        double offset_y = 0.0;
        std::array<char, kTextBufferSize> text{};
        std::array<std::uint8_t, kTextLookEnd - kTextLookBegin> text_attributes{};
        bool same_as(const Look& other) const;
        bool same_but_offsets(const Look& other) const;
    };

    // The canvas pixels the element covers: a rectangle, or for a needle the
    // run of each row from rect.y on.
    struct Footprint {
        CanvasRect rect;
        std::vector<Span> rows;
        void add_to(CanvasRegion& region) const;
    };

    Look look_of(const ElementState& state) const;
    void strip_pixels(const ElementState& state, const Look& look, int zoom, std::vector<int>& columns,
                      std::vector<int>& rows) const;
    void follow_look(const ElementState& state, int zoom, int canvas_width, int canvas_height);
    void prepare_needle(const Bitmap& image, bool black_transparent);
    const Rgb* image_row(const Bitmap& image, int zoom, int y) const;

    void draw_image(Canvas& canvas, const CanvasRegion& region, const ElementState& state, int zoom,
                    bool onto_black) const;
    void draw_needle(Canvas& canvas, const CanvasRegion& region, int zoom) const;
    void draw_strip(Canvas& canvas, const CanvasRegion& region, const ElementState& state, int zoom) const;
    void draw_text(Canvas& canvas, const CanvasRegion& region) const;

    const gauge::Element* element_;
    gauge::u32 kind_;
    bool taken_ = false;
    Look look_;
    Footprint footprint_;

    // Static image: drawn runs per bitmap row (black transparent), and rows
    // widened to each zoom above 1.
    std::vector<std::vector<Span>> drawn_runs_;
    mutable std::map<int, std::vector<Rgb>> widened_rows_;

    // Needle: premultiplied image in a one-pixel transparent border, as
    // prepared for black transparent or not, once as a word per pixel and
    // once as four doubles per pixel.
    std::vector<std::uint32_t> premultiplied_;
    std::vector<double> channels_;
    int padded_width_ = 0;
    int padded_height_ = 0;
    bool prepared_transparent_ = false;
    // The corners of the convex outline, in image pixels, within which a
    // sample can reach a drawn pixel (none when nothing is drawn).
    std::vector<Corner> outline_;
    // Needle as last taken: its turn, and per canvas column of its box the
    // first part of each sample coordinate, (pivot_x + u * cosine,
    // pivot_y - u * sine) in turn.
    NeedleTurn turn_{};
    std::vector<double> columns_;
    std::vector<Corner> turned_outline_;  // room for working out the footprint
    std::vector<Corner> outline_ends_;

    // Moving image: the runs of each mask row that show the strip; as last
    // taken, the strip column under each canvas column of the window and the
    // strip row under each canvas row (-1 where none).
    std::vector<std::vector<Span>> window_runs_;
    std::vector<int> strip_columns_;
    std::vector<int> strip_rows_;
    std::vector<int> new_strip_columns_;  // the same for a look being taken
    std::vector<int> new_strip_rows_;

    // Text field as last taken: its drawn box.
    std::shared_ptr<const Canvas> box_;
};

}  // namespace host
