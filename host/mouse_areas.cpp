/*
 * Reads a gauge's flat mouse-area rows into a tree and answers what lies under a gauge pixel. Rows
 * are read in order: a region row opens a node that takes the following rows as children until its
 * region-end row, an area row is a leaf inside the innermost open region, and the list-end row
 * finishes. Each query uses collect to get the path of containing nodes from outer to inner, then
 * reads that path from the innermost node outward.
 */
#include "mouse_areas.h"

#include "host_error.h"

namespace host {

namespace {

constexpr int kMaxRows = 10000;

// Appends to `path` the nodes from the outermost to the innermost that
// contain (x, y).
void collect(const std::vector<MouseNode>& nodes, int x, int y, std::vector<const MouseNode*>& path) {
    // Only the first sibling that contains the point is followed, so where siblings overlap, the
    // one from the earlier row wins and later ones are never seen.
    for (const auto& node : nodes) {
        if (!node.contains(x, y)) continue;
        path.push_back(&node);
        collect(node.children, x, y, path);
        return;
    }
}

}  // namespace

MouseAreas::MouseAreas(gauge::MouseArea* list, int gauge_width, int gauge_height, const std::string& gauge_name)
    : list_(list), width_(gauge_width), height_(gauge_height) {
    if (!list) throw HostError(gauge_name + ": install_mouse_areas was given no list");
    // open holds the child vectors that rows go into, outermost first, and open_nodes holds the
    // regions they belong to. Only the innermost vector grows while its parents stay open, so the
    // pointers kept in both stay valid.
    std::vector<std::vector<MouseNode>*> open{&regions_};
    std::vector<MouseNode*> open_nodes;
    for (int i = 0;; ++i) {
        if (i == kMaxRows) throw HostError(gauge_name + ": mouse-area list has no list-end row");
        const std::string where = gauge_name + ", mouse-area row " + std::to_string(i + 1);
        gauge::MouseArea* row = &list[i];
        switch (row->kind) {
            case gauge::kRegion:
            case gauge::kArea: {
                MouseNode node{row, i, row->box, {}};
                // A region whose box is all zeros covers the whole gauge; for example, 0,0,0,0 on
                // a 120 by 80 gauge becomes 0,0,120,80.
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

const MouseNode* MouseAreas::area_at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return nullptr;
    std::vector<const MouseNode*> path;
    collect(regions_, x, y, path);
    // The innermost area on the path wins; if the point is under regions alone, or under nothing,
    // the result is nullptr.
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        if ((*it)->is_area()) return *it;
    return nullptr;
}

gauge::u32 MouseAreas::help_id_at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    std::vector<const MouseNode*> path;
    collect(regions_, x, y, path);
    // Help ids are inherited: the innermost node with a non-zero id gives it, so an area without
    // one takes its region's. cursor_at does the same with cursors other than -1.
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        if ((*it)->row->help_id) return (*it)->row->help_id;
    return 0;
}

gauge::s32 MouseAreas::cursor_at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return -1;
    std::vector<const MouseNode*> path;
    collect(regions_, x, y, path);
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        if ((*it)->row->cursor != -1) return (*it)->row->cursor;
    return -1;
}

}  // namespace host
