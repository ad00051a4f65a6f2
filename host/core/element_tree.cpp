#include "element_tree.h"

#include <string>

#include "element_kinds.h"
#include "host_error.h"
#include "simulation_state.h"

namespace host {

namespace {

constexpr int kMaxDepth = 64;
constexpr std::size_t kMaxElements = 4096;

// The kind an element has now: its record lies in the gauge's memory, and
// the gauge may rewrite it after install. Null for a kind not listed, to
// which nothing is done.
const ElementKind* kind_now(const ElementState& state) { return element_kind(*state.element); }

}  // namespace

ElementTree::ElementTree(gauge::Element* root, void* module_handle, const std::string& gauge_name)
    : root_(root), gauge_name_(gauge_name) {
    if (!root) throw HostError(gauge_name + ": install_elements was given no root element");
    if (root->kind != gauge::kStaticImage)
        throw HostError(gauge_name + ": the root element is not a static image");
    add(root, nullptr, 0, module_handle);
    width_ = elements_.front().image.width();
    height_ = elements_.front().image.height();
}

void ElementTree::add(gauge::Element* element, gauge::Element* parent, int depth, void* module_handle) {
    if (depth > kMaxDepth || elements_.size() >= kMaxElements)
        throw HostError(gauge_name_ + ": the element tree is too deep or too large (a cycle?)");
    for (const auto& known : elements_)
        if (known.element == element)
            throw HostError(element_place(gauge_name_, *element) + ": element appears twice in the tree");

    ElementState state;
    state.element = element;
    state.parent = parent;
    state.depth = depth;
    const ElementKind* kind = element_kind(*element);
    if (!kind)
        throw HostError(element_place(gauge_name_, *element) + ": unknown element kind " +
                        std::to_string(element->kind));
    kind->install(state, module_handle, gauge_name_);
    if (element->gauge == nullptr)
        throw HostError(element_place(gauge_name_, *element) + ": element names no gauge header");
    elements_.push_back(std::move(state));

    if (element->children)
        for (gauge::Element** child = element->children; *child; ++child)
            add(*child, element, depth + 1, module_handle);

    // What a record points into lives in the state, whose address is final
    // only once the whole tree is walked.
    if (depth == 0)
        for (auto& installed : elements_)
            if (const ElementKind* kind = kind_now(installed); kind->attach) kind->attach(installed);
}

ElementState& ElementTree::state_of(const gauge::Element* element) {
    for (auto& state : elements_)
        if (state.element == element) return state;
    throw HostError(gauge_name_ + ": element is not part of the installed tree");
}

void ElementTree::update(const SimulationState& simulation) {
    for (auto& state : elements_) {
        if (simulation.failures().freezes(*state.element)) continue;  // a failed instrument stays where it stood
        const ElementKind* kind = kind_now(state);
        if (kind && kind->update) kind->update(state, simulation, gauge_name_);
        state.evaluated = true;
    }
}

void ElementTree::kill() {
    for (auto& state : elements_)
        if (const ElementKind* kind = kind_now(state); kind && kind->detach) kind->detach(state);
}

}  // namespace host
