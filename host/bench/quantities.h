// The simulation's values as a person names them: one table of quantity
// names, with the tokens each sets, its unit and the scale between the unit
// and the token's raw value. Flight scripts, the window and anything else
// that feeds the panel read and write values through it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "meanings.h"
#include "records.h"

namespace host {

class Panel;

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
    const char* unit = "";

    // The value in the unit (of the first token where there are several).
    double read(Panel& panel) const;
    void write(Panel& panel, double value) const;
};

struct QuantityName {
    std::string name;
    std::vector<gauge::u32> tokens;
    double multiply;
    double divide;
    const char* unit;
    std::string meaning;
};

// The names a script may use, in the order a help text lists them.
const std::vector<QuantityName>& quantities();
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
