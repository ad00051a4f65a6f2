// The host's side of one gauge's element tree: what install_elements loaded
// for each element, and what update_elements last computed for it, in one
// ElementState per element (element_state.h). What is done to an element
// depends on its kind, and lives in its kind's file (element_kinds.h).
#pragma once

#include <string>
#include <vector>

#include "element_state.h"
#include "records.h"

namespace host {

class SimulationState;

class ElementTree {
public:
    // install_elements: walks the tree from root, checks its records and
    // loads every bitmap from the module's resources.
    ElementTree(gauge::Element* root, void* module_handle, const std::string& gauge_name);
    ElementTree(const ElementTree&) = delete;
    ElementTree& operator=(const ElementTree&) = delete;

    gauge::Element* root() const { return root_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // update_elements: refreshes every embedded variable from the simulation
    // and calls every value and text callback, parents before children;
    // each needle turns one step toward its new value.
    void update(const SimulationState& simulation);

    // Elements in drawing order: each parent before its children.
    std::vector<ElementState>& elements() { return elements_; }
    const std::vector<ElementState>& elements() const { return elements_; }
    ElementState& state_of(const gauge::Element* element);

    // kill_elements: gives back what install stored in the records.
    void kill();

private:
    void add(gauge::Element* element, gauge::Element* parent, int depth, void* module_handle);

    gauge::Element* root_;
    std::string gauge_name_;
    int width_ = 0;
    int height_ = 0;
    std::vector<ElementState> elements_;
};

}  // namespace host
