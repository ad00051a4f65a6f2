#include "quantities.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>

#include "panel.h"

namespace host {

namespace {

// A quantity of the whole aircraft.
Quantity aircraft(const char* name, gauge::u32 token, double multiply, const char* unit, KeyControl control,
                  const char* usual_property) {
    Quantity quantity;
    quantity.name = name;
    quantity.tokens = {token};
    quantity.multiply = multiply;
    quantity.unit = unit;
    quantity.control = control;
    quantity.usual_property = usual_property;
    return quantity;
}

// An engine quantity: first one for all four engines ("n1" sets N1 of each),
// then each engine's own ("n1_1" to "n1_4"), fed from the property
// `leaf` of FlightGear's engine[0] to engine[3].
void add_engine_quantities(std::vector<Quantity>& table, const char* name, gauge::u32 (*token)(int engine),
                           double multiply, double divide, const char* unit, KeyControl control, const char* leaf) {
    Quantity every;
    every.name = name;
    every.multiply = multiply;
    every.divide = divide;
    every.unit = unit;
    every.every_engine = true;
    every.control = control;
    for (int engine = 1; engine <= gauge::kEngineCount; ++engine) every.tokens.push_back(token(engine));
    table.push_back(every);
    for (int engine = 1; engine <= gauge::kEngineCount; ++engine) {
        Quantity own = every;
        own.name = std::string(name) + "_" + std::to_string(engine);
        own.tokens = {token(engine)};
        own.every_engine = false;
        own.control = {};
        own.usual_property = "/engines/engine[" + std::to_string(engine - 1) + "]/" + leaf;
        table.push_back(own);
    }
}

std::vector<Quantity> make_quantities() {
    using namespace gauge;
    // name, token, raw units to the unit, unit, {window key, label, step, format}, usual property
    std::vector<Quantity> table = {
        aircraft("airspeed", kIndicatedAirspeedToken, 1, "kn", {1, "Airspeed", 5, "%6.1f"}, "/velocities/airspeed-kt"),
        // The maximum allowed airspeed: the feed gives it as the lower of its
        // map's VMO and MMO x airspeed / Mach, not from a property.
        aircraft("max_speed", kMaxSpeedToken, kMaxSpeedUnitsPerKnot, "kn", {3, "Max speed", 5, "%6.1f"}, ""),
        // The Mach number has no unit.
        aircraft("mach", kMachToken, kMachUnitsPerMach, "", {2, "Mach", 0.01, "%6.3f"}, "/velocities/mach"),
        aircraft("command_speed", kCommandSpeedToken, 1, "kn", {4, "Command speed", 1, "%6.1f"},
                 "/autopilot/settings/target-speed-kt"),
    };
    // 16384 ÷ 100 to the percent, so that 100 % gives exactly 16384.
    add_engine_quantities(table, "n1", engine_n1_token, kPercentUnitsPerHundred, 100, "%", {5, "N1", 1, "%5.1f"}, "n1");
    add_engine_quantities(table, "n2", engine_n2_token, kPercentUnitsPerHundred, 100, "%", {6, "N2", 1, "%5.1f"}, "n2");
    add_engine_quantities(table, "fuel_flow", engine_fuel_flow_token, 1, 1, "lb/h", {7, "Fuel flow", 50, "%5.0f"},
                          "fuel-flow_pph");
    table.push_back(
        aircraft("fuel", kTotalFuelToken, 1, "lb", {8, "Fuel", 1000, "%6.0f"}, "/consumables/fuel/total-fuel-lbs"));
    return table;
}

}  // namespace

const std::vector<Quantity>& quantities() {
    static const std::vector<Quantity> table = make_quantities();
    return table;
}

std::optional<Quantity> find_quantity(std::string_view name) {
    if (name.substr(0, 4) == "var:") {
        if (name.size() == 4) return std::nullopt;
        Quantity variable;
        variable.name = std::string(name);
        variable.variable = std::string(name.substr(4));
        return variable;
    }
    for (const Quantity& known : quantities())
        if (name == known.name) return known;
    gauge::u32 token = 0;
    const char* end = name.data() + name.size();
    auto [next, error] = std::from_chars(name.data(), end, token);
    if (name.empty() || error != std::errc() || next != end || !is_known_token(token)) return std::nullopt;
    Quantity raw;
    raw.name = std::string(name);
    raw.tokens = {token};
    return raw;
}

const std::vector<gauge::u32>& known_tokens() {
    static const std::vector<gauge::u32> tokens = [] {
        std::set<gauge::u32> all;
        for (const Quantity& named : quantities()) all.insert(named.tokens.begin(), named.tokens.end());
        return std::vector<gauge::u32>(all.begin(), all.end());
    }();
    return tokens;
}

bool is_known_token(gauge::u32 token) {
    const auto& tokens = known_tokens();
    return std::binary_search(tokens.begin(), tokens.end(), token);
}

std::string known_tokens_text() {
    std::string text;
    for (auto token : known_tokens()) text += (text.empty() ? "" : ", ") + std::to_string(token);
    return text;
}

double Quantity::read(Panel& panel) const {
    if (tokens.empty()) return panel.named_variables().value(variable);
    return panel.simulation().value(tokens.front()) * divide / multiply;
}

void Quantity::write(Panel& panel, double value) const {
    if (tokens.empty()) {
        panel.named_variables().set(variable, value);
        return;
    }
    for (auto token : tokens) panel.simulation().set(token, value * multiply / divide);
}

std::optional<double> Quantity::raw_value(double value) const {
    // Stored to a double before it is judged: the x87 would hold a larger
    // number in its wider registers.
    const volatile double raw = value * multiply / divide;
    if (!std::isfinite(raw)) return std::nullopt;
    return raw;
}

std::string Quantity::too_large(const std::string& value_text) const {
    char scale[32];
    std::snprintf(scale, sizeof scale, "%g", multiply / divide);
    return name + " " + value_text + " is too large: its token would hold " + scale + " x " + value_text +
           ", beyond the largest number (1.8e308)";
}

}  // namespace host
