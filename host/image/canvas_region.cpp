/*
 * Keeps a set of canvas pixels as sorted, non-touching runs in each row, plus the band of rows
 * that hold any. reset sizes or empties the rows, the span add clips a run and merges it into its
 * row, the rectangle add cuts a rectangle into one span per row, and bounds scans only the band.
 */
#include "canvas_region.h"

#include <algorithm>

namespace host {

void CanvasRegion::reset(int width, int height) {
    if (width != width_ || height != height_) {
        width_ = width;
        height_ = height;
        rows_.assign(static_cast<std::size_t>(std::max(height, 0)), {});
    } else {
        // With the size unchanged, only rows inside the band can hold runs, so clearing those
        // empties the region without visiting every row.
        for (int y = first_row_; y <= last_row_; ++y) rows_[y].clear();
    }
    first_row_ = 0;
    last_row_ = -1;
}

void CanvasRegion::add(int y, Span span) {
    if (y < 0 || y >= height_) return;
    span.begin = std::max(span.begin, 0);
    span.end = std::min(span.end, width_);
    if (span.empty()) return;
    std::vector<Span>& runs = rows_[y];
    // The first run that ends at or after the new one's start may touch it;
    // every run from there on that starts at or before its end merges in.
    auto first = std::lower_bound(runs.begin(), runs.end(), span.begin,
                                  [](const Span& run, int begin) { return run.end < begin; });
    auto last = first;
    // Example: runs {2,5} and {8,10}, adding {5,8}: first is {2,5} because 5 < 5 fails, the loop
    // takes in both runs, and the row becomes the single run {2,10}.
    while (last != runs.end() && last->begin <= span.end) {
        span.begin = std::min(span.begin, last->begin);
        span.end = std::max(span.end, last->end);
        ++last;
    }
    if (first == last) {
        runs.insert(first, span);
    } else {
        *first = span;
        runs.erase(first + 1, last);
    }
    // While the region is empty the band is 0..-1, so it is set outright; widening it with min
    // would wrongly keep row 0.
    if (empty()) {
        first_row_ = last_row_ = y;
    } else {
        first_row_ = std::min(first_row_, y);
        last_row_ = std::max(last_row_, y);
    }
}

void CanvasRegion::add(const CanvasRect& rect) {
    if (rect.empty()) return;
    const int top = std::max(rect.y, 0);
    const int bottom = std::min(rect.y + rect.height, height_);
    for (int y = top; y < bottom; ++y) add(y, Span{rect.x, rect.x + rect.width});
}

CanvasRect CanvasRegion::bounds() const {
    if (empty()) return {};
    int left = width_;
    int right = 0;
    for (int y = first_row_; y <= last_row_; ++y)
        if (!rows_[y].empty()) {
            left = std::min(left, rows_[y].front().begin);
            right = std::max(right, rows_[y].back().end);
        }
    // The region is not empty here, so at least one row has runs and left and right are real run
    // edges.
    return {left, first_row_, right - left, last_row_ - first_row_ + 1};
}

}  // namespace host
