// A gauge's nested list of mouse regions and areas, as the host keeps it
// between install_mouse_areas and unregister_mouse_areas.
#pragma once

#include <string>
#include <vector>

#include "meanings.h"
#include "records.h"

namespace host {

struct MouseNode {
    const gauge::MouseArea* row = nullptr;  // the gauge's own row
    int row_index = 0;                      // 0-based row of the list
    gauge::Box box{};                       // in gauge pixels, whole-gauge regions resolved
    std::vector<MouseNode> children;        // regions and areas inside a region

    bool is_area() const { return row->kind == gauge::kArea; }
    bool contains(int x, int y) const {
        return x >= box.x && y >= box.y && x < box.x + box.width && y < box.y + box.height;
    }
};

class MouseAreas {
public:
    // Parses the list from its first row to its list-end row. A region whose
    // box is (0, 0, 0, 0) spans the whole gauge of the given size. Throws
    // HostError naming the row for a list that is not properly nested.
    MouseAreas(gauge::MouseArea* list, int gauge_width, int gauge_height, const std::string& gauge_name);

    gauge::MouseArea* list() const { return list_; }
    const std::vector<MouseNode>& regions() const { return regions_; }

    // Lookups at gauge pixel (x, y). "Innermost" is the most deeply nested
    // row whose box contains the point; of overlapping rows equally deep,
    // the one listed first wins. Only points inside the gauge count, so an
    // area that reaches past the gauge's edge works in its part inside.

    // The innermost area containing (x, y), or null. A click there calls
    // its handler with x and y as its two arguments; the result is ignored.
    const MouseNode* area_at(int x, int y) const;
    // The help id of the innermost region containing (x, y) that has one, or 0.
    gauge::u32 help_id_at(int x, int y) const;
    // The cursor of the innermost area or region containing (x, y) that
    // shows one (not gauge::kNoCursor), or gauge::kNoCursor.
    gauge::s32 cursor_at(int x, int y) const;

    bool registered = false;

private:
    bool inside_gauge(int x, int y) const;

    gauge::MouseArea* list_;
    int width_;
    int height_;
    std::vector<MouseNode> regions_;
};

}  // namespace host
