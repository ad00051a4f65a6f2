// The lines of current values a view shows beside the panel: one per value
// a key of the window chooses (the quantity table's window keys, in their
// order), then the failures in force. The window marks the value its keys
// change; the browser, which has no keys, marks none.
#pragma once

#include <string>
#include <vector>

#include "quantities.h"

namespace host {

class Panel;

// The quantities the window's keys choose, in the order of their keys.
const std::vector<const Quantity*>& keyed_quantities();

// The quantity shown for value `value_index` when `engine` (0 = all
// engines, else 1 to 4) is chosen: for one engine of a quantity of every
// engine, that engine's own.
Quantity keyed_quantity(int value_index, int engine);

struct ValueChoice {
    int value = -1;  // index into keyed_quantities(); -1: none marked
    int engine = 0;  // 0 = all engines, else 1 to 4
};

std::vector<std::string> value_lines(Panel& panel, const ValueChoice& choice = {});

}  // namespace host
