/*
 * Writes the panel's state as lines of a key and values: the update count, each slot's drawn
 * place, the value of each quantity in the table, and each failure key. Then, for each installed
 * gauge, it writes every needle's value and every text field's text, each indexed by the element's
 * position in the gauge's tree.
 */
#include "panel_status.h"

#include <cstdio>
#include <sstream>

#include "panel.h"
#include "panel_layout.h"
#include "quantities.h"

namespace host {

namespace {

std::string short_number(double value) {
    char text[64];
    // Six significant digits with trailing zeros dropped: 251.4999 prints as 251.5.
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

}  // namespace

std::string panel_status(const PanelLayout& layout, long updates) {
    Panel& panel = layout.panel();
    std::ostringstream out;
    out << "updates " << updates << "\n";
    for (const auto& slot : layout.slots()) {
        const PanelRect place = layout.drawn_rect(slot);
        out << "gauge " << slot.gauge->name() << " " << place.x << " " << place.y << " " << place.width << " "
            << place.height << "\n";
    }
    for (const Quantity& quantity : quantities())
        out << "value " << quantity.name << " " << short_number(quantity.read(panel)) << "\n";
    for (auto key : panel.simulation().failures().failed_keys()) out << "failed " << key << "\n";
    for (const auto& slot : layout.slots()) {
        // Only installed gauges list needles and text fields.
        if (!slot.gauge->installed()) continue;
        const auto& elements = slot.gauge->tree().elements();
        for (std::size_t i = 0; i < elements.size(); ++i) {
            if (elements[i].element->kind == gauge::kNeedle)
                out << "needle " << slot.gauge->name() << " " << i << " " << short_number(elements[i].needle_value)
                    << "\n";
            if (elements[i].element->kind == gauge::kTextField)
                out << "text " << slot.gauge->name() << " " << i << " " << elements[i].text() << "\n";
        }
    }
    return out.str();
}

}  // namespace host
