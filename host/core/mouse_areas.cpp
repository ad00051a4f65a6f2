/*
 * Turns a gauge's flat mouse-area list into a tree of MouseNodes. A region row opens a level, a
 * region-end row closes it, and the list-end row finishes the list; areas are always leaves. The
 * lookups search the whole tree through innermost, each with its own test: area_at wants areas,
 * help_id_at wants regions with a help id, and cursor_at wants any row that shows a cursor. A
 * point outside the gauge's size is turned away before any search.
 */
#include "mouse_areas.h"

#include "host_error.h"

namespace host {

namespace {

// Bounds the rows read, so a list without a list-end row throws instead of reading past its end.
constexpr int kMaxRows = 10000;

// The deepest node (regions and areas alike count a level deeper than the
// region that holds them) that contains (x, y) and satisfies `wanted`; of
// nodes equally deep, the one listed first. Every node is looked at, also
// where the region around it does not contain the point.
template <typename Wanted>
const MouseNode* innermost(const std::vector<MouseNode>& nodes, int x, int y, Wanted wanted) {
    const MouseNode* best = nullptr;
    int best_depth = -1;
    auto visit = [&](auto& self, const std::vector<MouseNode>& level, int depth) -> void {
        for (const auto& node : level) {
            // The strict > keeps the first node found at a depth. Children are visited even when
            // their parent misses the point, so an area sticking out of its region can still be
            // hit at the deeper depth.
            if (depth > best_depth && node.contains(x, y) && wanted(node)) {
                best = &node;
                best_depth = depth;
            }
            self(self, node.children, depth + 1);
        }
    };
    visit(visit, nodes, 0);
    return best;
}

}  // namespace

MouseAreas::MouseAreas(gauge::MouseArea* list, int gauge_width, int gauge_height, const std::string& gauge_name)
    : list_(list), width_(gauge_width), height_(gauge_height) {
    if (!list) throw HostError(gauge_name + ": install_mouse_areas was given no list");
    // open is a stack of the child lists being filled, and open_nodes the stack of open regions.
    // The pointers stay valid because a parent's list only grows again after its open region has
    // been closed and popped.
    std::vector<std::vector<MouseNode>*> open{&regions_};
    std::vector<MouseNode*> open_nodes;
    for (int i = 0;; ++i) {
        if (i == kMaxRows) throw HostError(gauge_name + ": mouse-area list has no list-end row");
        // Messages count rows from 1, so the first row is "row 1".
        const std::string where = gauge_name + ", mouse-area row " + std::to_string(i + 1);
        gauge::MouseArea* row = &list[i];
        switch (row->kind) {
            case gauge::kRegion:
            case gauge::kArea: {
                MouseNode node{row, i, row->box, {}};
                // A region of box (0, 0, 0, 0) on a 100 by 50 gauge becomes (0, 0, 100, 50). An
                // area with that box stays empty and can never be hit.
                if (row->kind == gauge::kRegion && row->box.x == 0 && row->box.y == 0 &&
                    row->box.width == 0 && row->box.height == 0)
                    node.box = {0, 0, gauge_width, gauge_height};
                if (row->kind == gauge::kArea && open_nodes.empty())
                    throw HostError(where + ": area outside every region");
                if (row->kind == gauge::kArea && !row->handler)
                    throw HostError(where + ": area without a handler");
                open.back()->push_back(node);
                if (row->kind == gauge::kRegion) {
                    open_nodes.push_back(&open.back()->back());
                    open.push_back(&open_nodes.back()->children);
                }
                break;
            }
            case gauge::kRegionEnd:
                if (open_nodes.empty()) throw HostError(where + ": region end without an open region");
                open_nodes.pop_back();
                open.pop_back();
                break;
            case gauge::kListEnd:
                if (!open_nodes.empty()) throw HostError(where + ": list ends inside an open region");
                return;
            default:
                throw HostError(where + ": unknown row kind " + std::to_string(row->kind));
        }
    }
}

bool MouseAreas::inside_gauge(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

const MouseNode* MouseAreas::area_at(int x, int y) const {
    if (!inside_gauge(x, y)) return nullptr;
    // An area's box is not clipped to the gauge; a point past the edge was already turned away
    // above.
    return innermost(regions_, x, y, [](const MouseNode& node) { return node.is_area(); });
}

gauge::u32 MouseAreas::help_id_at(int x, int y) const {
    if (!inside_gauge(x, y)) return 0;
    const MouseNode* region =
        innermost(regions_, x, y, [](const MouseNode& node) { return !node.is_area() && node.row->help_id != 0; });
    return region ? region->row->help_id : 0;
}

gauge::s32 MouseAreas::cursor_at(int x, int y) const {
    if (!inside_gauge(x, y)) return -1;
    // Areas and regions both count here, so an area with no cursor of its own leaves the choice to
    // a region holding it.
    const MouseNode* node = innermost(regions_, x, y, [](const MouseNode& node) { return node.row->cursor != gauge::kNoCursor; });
    return node ? node->row->cursor : gauge::kNoCursor;
}

}  // namespace host
