// The simulation's values as a person names them: one table of quantities,
// each with the tokens it sets, its unit, the scale between the unit and the
// token's raw value, how the panel window's keys change it and the
// FlightGear property the live feed usually takes it from. Flight scripts,
// the window, the status file and the live feed all read and write values
// through it, so a quantity is described here and nowhere else.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "meanings.h"
#include "records.h"

namespace host {

class Panel;

// How the panel window's keys change a quantity.
struct KeyControl {
    int key = 0;             // the digit key that picks it (1 to 8); 0: the window does not offer it
    const char* label = "";  // its name beside the panel
    double step = 0.0;       // what Up and Down add or take away
    const char* format = ""; // printf format of one value
};

// A value of the simulation as a person writes it: one or more tokens in a
// unit, or a named panel variable.
struct Quantity {
    std::string name;                // as written
    std::vector<gauge::u32> tokens;  // every token it sets; empty for a named variable
    std::string variable;            // the panel variable's name, or empty
    // token value = value in the unit × multiply ÷ divide (16384 ÷ 100 for a
    // percentage of N1, so that 100 % gives exactly 16384)
    double multiply = 1.0;
    double divide = 1.0;
    const char* unit = "";  // as written after a value ("kn", "%"); empty for a plain number
    // One value for all four engines: NAME_1 to NAME_4 name each engine's own.
    bool every_engine = false;
    KeyControl control;
    // The FlightGear property the live feed takes it from unless its feed
    // map says otherwise; empty where the feed does not set the quantity.
    std::string usual_property;

    // The value in the unit (of the first token where there are several).
    double read(Panel& panel) const;
    void write(Panel& panel, double value) const;
    // The raw value the tokens would hold for a value in the unit, rounded
    // to a double as the panel stores it; nothing when that is beyond the
    // largest double (N1 1e307 is 163.84 × 1e307), which no token can hold.
    std::optional<double> raw_value(double value) const;
    // What is wrong with a value that has no raw value, the value as written:
    // "n1 1e307 is too large: its token would hold 163.84 x 1e307, beyond
    // the largest number (1.8e308)".
    std::string too_large(const std::string& value_text) const;
};

// The table, in the order the status file lists it.
const std::vector<Quantity>& quantities();
// A quantity by name, token number or var:NAME; nothing for anything else.
// A token number must be one the host simulates, a token of a name of the
// table: any other number has no value in the host's simulation to set, so
// a script or command line that names one is refused, not ignored.
std::optional<Quantity> find_quantity(std::string_view name);

// The tokens the host simulates (those of the table), in increasing order.
const std::vector<gauge::u32>& known_tokens();
bool is_known_token(gauge::u32 token);
// "61, 63, 64, ..." for messages.
std::string known_tokens_text();

}  // namespace host
