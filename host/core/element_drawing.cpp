/*
 * Supplies what every kind's fast drawing shares. take_look compares the look with the last one
 * taken and keeps the footprint. draw hands a shown element to its kind. The helpers at the end
 * compare doubles, find non-black runs and cache pixel centres.
 */
#include "element_drawing.h"

#include <cstring>
#include <map>

#include "meanings.h"

namespace host {

// Positions and pivots are compared exactly, so any change at all makes a new look.
bool ElementDrawing::Look::operator==(const Look& other) const {
    return shown == other.shown && black_transparent == other.black_transparent &&
           position.x == other.position.x && position.y == other.position.y && pivot.x == other.pivot.x &&
           pivot.y == other.pivot.y;
}

ElementDrawing::Look ElementDrawing::look_of(const gauge::Element& element) {
    Look look;
    look.shown = (element.draw_flags & gauge::kHiddenFlag) == 0;
    look.black_transparent = black_is_transparent(element);
    look.position = element.position;
    look.pivot = element.pivot;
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

// take_own_look runs before the comparison on every call, so the kind always holds its current
// look, even when the result is false.
bool ElementDrawing::take_look(const ElementState& state, int zoom, int canvas_width, int canvas_height,
                               CanvasRegion* region) {
    const Look look = look_of(*state.element);
    const bool own_changed = take_own_look(state, zoom);
    const bool same = taken_ && look == look_;
    if (same && !own_changed) return false;
    // A strip that moved less than it takes to show other strip pixels (a
    // drum creeping by a fraction of a pixel) looks the same.
    if (same && look.shown && looks_alike(state, zoom)) return false;
    // The old footprint goes into the region before it is cleared, so the pixels the element
    // leaves are redrawn too.
    if (taken_ && region) footprint_.add_to(*region);
    look_ = look;
    taken_ = true;
    footprint_.rect = {};
    footprint_.rows.clear();  // keeping its room
    // A hidden look leaves the footprint empty, so only the old pixels are added.
    if (look_.shown) follow_look(state, zoom, canvas_width, canvas_height, footprint_);
    if (region) footprint_.add_to(*region);
    return true;
}

void ElementDrawing::draw(Canvas& canvas, const CanvasRegion& region, const ElementState& state, int zoom,
                          bool onto_black) const {
    if (!look_.shown || footprint_.rect.empty() || region.empty()) return;
    draw_shown(canvas, region, state, zoom, onto_black);
}

// Unlike ==, this tells 0.0 from -0.0 and finds a NaN equal to the same bits.
bool same_double(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Each run is half-open: `begin` is the first non-black pixel and the end is the black pixel or
// width just past it.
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

// Each zoom's table only grows. A push_back may move its storage, so a pointer from an earlier
// call may be stale. At zoom 2 the table holds 0.25, 0.75, 1.25 and so on.
const double* pixel_centres(int zoom, int count) {
    static std::map<int, std::vector<double>> centres;
    std::vector<double>& table = centres[zoom];
    for (int i = static_cast<int>(table.size()); i < count; ++i) table.push_back((i + 0.5) / zoom);
    return table.data();
}

}  // namespace host
