/*
 * Maps an element's kind number to one of the four kind tables, names an element for error
 * messages, and copies a simulation value into an embedded variable; the element tree and both
 * renderers reach each kind's operations through element_kind.
 */
#include "element_kinds.h"

#include "meanings.h"
#include "simulation_state.h"

namespace host {

const ElementKind* element_kind(const gauge::Element& element) {
    static const ElementKind* const kinds[] = {&kStaticImageKind, &kNeedleKind, &kMovingImageKind, &kTextFieldKind};
    for (const ElementKind* kind : kinds)
        if (kind->kind == element.kind) return kind;
    return nullptr;
}

std::string element_place(const std::string& gauge_name, const gauge::Element& element) {
    const ElementKind* kind = element_kind(element);
    std::string text = gauge_name + ", " + (kind ? kind->name : "element of unknown kind");
    // A negative bitmap id leaves the bitmap out, giving for instance "Speed, needle at (40, 8)"
    // rather than "Speed, needle with bitmap 12 at (40, 8)".
    if (element.image_id >= 0) text += " with bitmap " + std::to_string(element.image_id);
    text += " at (" + std::to_string(element.position.x) + ", " + std::to_string(element.position.y) + ")";
    return text;
}

void refresh(gauge::GaugeVariable& variable, const SimulationState& simulation) {
    // A variable without a token keeps whatever value it already holds.
    if (variable.token != gauge::kNoToken) variable.value = simulation.value(variable.token);
}

}  // namespace host
