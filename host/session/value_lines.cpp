/*
 * Builds the text lines beside the panel from the quantities that have a window key:
 * keyed_quantities sorts them by key, keyed_quantity picks one engine's own quantity, and
 * value_lines reads and formats each, then lists the failures.
 */
#include "value_lines.h"

#include <algorithm>
#include <cstdio>

#include "failures.h"
#include "panel.h"

namespace host {

namespace {

// The pattern is a quantity's own format taking one double; snprintf cuts any text past 63
// characters.
std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

}  // namespace

const std::vector<const Quantity*>& keyed_quantities() {
    // Built on the first call only; its pointers point into the table that quantities() returns.
    static const std::vector<const Quantity*> keyed = [] {
        std::vector<const Quantity*> found;
        for (const Quantity& quantity : quantities())
            if (quantity.control.key != 0) found.push_back(&quantity);
        std::sort(found.begin(), found.end(),
                  [](const Quantity* a, const Quantity* b) { return a->control.key < b->control.key; });
        return found;
    }();
    return keyed;
}

Quantity keyed_quantity(int value_index, int engine) {
    const Quantity& value = *keyed_quantities()[value_index];
    // Engine 0, or a quantity not of every engine, gives the value itself; otherwise engine 2 of a
    // quantity named X is looked up as X_2.
    if (!value.every_engine || engine == 0) return value;
    return *find_quantity(value.name + "_" + std::to_string(engine));
}

std::vector<std::string> value_lines(Panel& panel, const ValueChoice& choice) {
    std::vector<std::string> lines;
    const auto& values = keyed_quantities();
    for (int i = 0; i < static_cast<int>(values.size()); ++i) {
        const Quantity& value = *values[i];
        // Index 2 shows as "3", marked ">" when it is the chosen value.
        std::string line = (i == choice.value ? ">" : " ") + std::to_string(i + 1) + " ";
        std::string label = value.control.label;
        if (value.every_engine && choice.value >= 0)
            label += choice.engine == 0 ? " (all)" : " (eng " + std::to_string(choice.engine) + ")";
        // Pads or cuts the label to 18 characters so that the values line up in columns.
        label.resize(18, ' ');
        line += label;
        if (value.every_engine) {
            for (int e = 1; e <= gauge::kEngineCount; ++e)
                line += format(value.control.format, keyed_quantity(i, e).read(panel)) + " ";
        } else {
            line += format(value.control.format, value.read(panel)) + " ";
        }
        line += value.unit;
        lines.push_back(line);
    }
    std::string failures;
    for (auto key : panel.simulation().failures().failed_keys())
        failures += (failures.empty() ? "" : ", ") + describe_failure_key(key);
    lines.push_back("Failures: " + (failures.empty() ? std::string("none") : failures));
    return lines;
}

}  // namespace host
