/*
 * Turns key presses into changes of the panel's simulated quantities and failures, and builds the
 * text shown beside the panel. key() picks a quantity by digit, steps it through change(), cycles
 * engine_, or toggles a failure. change() reads the quantity that keyed_quantity gives for
 * selected_ and engine_, adds whole steps of the table's step, and writes the result back. lines()
 * passes the same two indices to value_lines, so the marked line follows the keys.
 */
#include "window_controls.h"

#include <windows.h>

#include <algorithm>

#include "failures.h"
#include "panel.h"
#include "value_lines.h"

namespace host {

namespace {

// A failure in force is cleared and any other is set, so pressing the same key twice restores the
// state.
void toggle(Failures& failures, gauge::u32 key) {
    if (failures.failed(key))
        failures.clear(key);
    else
        failures.fail(key);
}

}  // namespace

const std::vector<const Quantity*>& WindowControls::values() { return keyed_quantities(); }

Quantity WindowControls::chosen(int value_index, int engine) const { return keyed_quantity(value_index, engine); }

void WindowControls::change(double steps, bool to_zero) {
    const Quantity quantity = chosen(selected_, engine_);
    const double now = quantity.read(panel_);
    // Clamped at 0: with a step of 5 and a value of 3, Down gives max(0, 3 - 5) = 0. Home writes 0
    // whatever the step.
    const double next = to_zero ? 0.0 : std::max(0.0, now + steps * values()[selected_]->control.step);
    quantity.write(panel_, next);
}

bool WindowControls::key(unsigned virtual_key) {
    // Digits map to indices from '1': with eight values, '1' to '8' give 0 to 7, and '9' falls
    // through to the switch.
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
        // Cycles 0, 1, 2, 3, 4, then back to 0.
        case 'E': engine_ = (engine_ + 1) % 5; return true;
        case 'F': toggle(panel_.simulation().failures(), gauge::kAirspeedIndicatorFailure); return true;
        case 'P': toggle(panel_.simulation().failures(), gauge::kPitotStaticFailure); return true;
        default: return false;
    }
}

std::vector<std::string> WindowControls::lines() const {
    return value_lines(panel_, {.value = selected_, .engine = engine_});
}

std::vector<std::string> WindowControls::key_help() {
    return {
        "1-8 choose a value   Up/Down step   PgUp/PgDn 10 steps",
        "Home zero   E engine   F fail/clear 6   P fail/clear 3",
        "Click the bug areas; hover for help   Esc quits",
    };
}

}  // namespace host
