#include "window_controls.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "failures.h"
#include "panel.h"

namespace host {

namespace {

std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

void toggle(Failures& failures, gauge::u32 key) {
    if (failures.failed(key))
        failures.clear(key);
    else
        failures.fail(key);
}

}  // namespace

const std::vector<const Quantity*>& WindowControls::values() {
    static const std::vector<const Quantity*> controlled = [] {
        std::vector<const Quantity*> keyed;
        for (const Quantity& quantity : quantities())
            if (quantity.control.key != 0) keyed.push_back(&quantity);
        std::sort(keyed.begin(), keyed.end(),
                  [](const Quantity* a, const Quantity* b) { return a->control.key < b->control.key; });
        return keyed;
    }();
    return controlled;
}

// The chosen value's quantity: for one engine (1 to 4) of a quantity of
// every engine, that engine's own.
Quantity WindowControls::chosen(int value_index, int engine) const {
    const Quantity& value = *values()[value_index];
    if (!value.every_engine || engine == 0) return value;
    return *find_quantity(value.name + "_" + std::to_string(engine));
}

void WindowControls::change(double steps, bool to_zero) {
    const Quantity quantity = chosen(selected_, engine_);
    const double now = quantity.read(panel_);
    const double next = to_zero ? 0.0 : std::max(0.0, now + steps * values()[selected_]->control.step);
    quantity.write(panel_, next);
}

bool WindowControls::key(unsigned virtual_key) {
    if (virtual_key >= '1' && virtual_key < '1' + values().size()) {
        selected_ = static_cast<int>(virtual_key - '1');
        return true;
    }
    switch (virtual_key) {
        case VK_UP: change(1); return true;
        case VK_DOWN: change(-1); return true;
        case VK_PRIOR: change(10); return true;
        case VK_NEXT: change(-10); return true;
        case VK_HOME: change(0, true); return true;
        case 'E': engine_ = (engine_ + 1) % 5; return true;
        case 'F': toggle(panel_.simulation().failures(), gauge::kAirspeedIndicatorFailure); return true;
        case 'P': toggle(panel_.simulation().failures(), gauge::kPitotStaticFailure); return true;
        default: return false;
    }
}

std::vector<std::string> WindowControls::lines() const {
    std::vector<std::string> lines;
    for (int i = 0; i < static_cast<int>(values().size()); ++i) {
        const Quantity& value = *values()[i];
        std::string line = (i == selected_ ? ">" : " ") + std::to_string(i + 1) + " ";
        std::string label = value.control.label;
        if (value.every_engine) label += engine_ == 0 ? " (all)" : " (eng " + std::to_string(engine_) + ")";
        label.resize(18, ' ');
        line += label;
        if (value.every_engine) {
            for (int e = 1; e <= gauge::kEngineCount; ++e)
                line += format(value.control.format, chosen(i, e).read(panel_)) + " ";
        } else {
            line += format(value.control.format, value.read(panel_)) + " ";
        }
        line += value.unit;
        lines.push_back(line);
    }
    std::string failures;
    for (auto key : panel_.simulation().failures().failed_keys())
        failures += (failures.empty() ? "" : ", ") + describe_failure_key(key);
    lines.push_back("Failures: " + (failures.empty() ? std::string("none") : failures));
    return lines;
}

std::vector<std::string> WindowControls::key_help() {
    return {
        "1-8 choose a value   Up/Down step   PgUp/PgDn 10 steps",
        "Home zero   E engine   F fail/clear 6   P fail/clear 3",
        "Click the bug areas; hover for help   Esc quits",
    };
}

}  // namespace host
