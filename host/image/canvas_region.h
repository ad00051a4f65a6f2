// A set of canvas pixels, kept as runs along each row: the part of a canvas
// that a frame redraws.
#pragma once

#include <vector>

#include "canvas.h"

namespace host {

// The pixels from `begin` up to (not including) `end` of one row.
struct Span {
    int begin = 0;
    int end = 0;
    bool empty() const { return end <= begin; }
    bool operator==(const Span&) const = default;
};

class CanvasRegion {
public:
    // Makes the region empty, over a canvas of the given size.
    void reset(int width, int height);

    // Adds pixels, clipped to the canvas. Runs that overlap or touch merge.
    void add(int y, Span span);
    void add(const CanvasRect& rect);
    void add_all() { add(CanvasRect{0, 0, width_, height_}); }

    bool empty() const { return first_row_ > last_row_; }
    // The rows that hold pixels of the region (none when it is empty).
    int first_row() const { return first_row_; }
    int last_row() const { return last_row_; }
    // Row y's runs, left to right, apart from each other.
    const std::vector<Span>& row(int y) const { return rows_[y]; }
    // The smallest rectangle holding the region.
    CanvasRect bounds() const;

private:
    int width_ = 0;
    int height_ = 0;
    int first_row_ = 0;
    int last_row_ = -1;
    std::vector<std::vector<Span>> rows_;
};

// Calls draw(from, to) for each run where `span` meets one of `runs` (sorted,
// apart from each other): the pixels both hold.
template <typename Draw>
void for_each_overlap(const std::vector<Span>& runs, Span span, Draw draw) {
    for (const Span& run : runs) {
        if (run.end <= span.begin) continue;
        if (run.begin >= span.end) break;
        draw(run.begin > span.begin ? run.begin : span.begin, run.end < span.end ? run.end : span.end);
    }
}

}  // namespace host
