#include "quantities.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "panel.h"

namespace host {

namespace {

// One engine's quantity, or all four engines' as one ("n1" sets N1 of each).
void add_engine_quantities(std::vector<QuantityName>& names, const char* name, gauge::u32 (*token)(int engine),
                           double multiply, double divide, const char* unit, const char* meaning) {
    std::vector<gauge::u32> every_engine;
    for (int engine = 1; engine <= gauge::kEngineCount; ++engine) every_engine.push_back(token(engine));
    names.push_back({name, every_engine, multiply, divide, unit, std::string(meaning) + " of all four engines"});
    for (int engine = 1; engine <= gauge::kEngineCount; ++engine)
        names.push_back({std::string(name) + "_" + std::to_string(engine), {token(engine)}, multiply, divide, unit,
                         std::string(meaning) + " of engine " + std::to_string(engine)});
}

std::vector<QuantityName> make_quantities() {
    using namespace gauge;
    std::vector<QuantityName> names = {
        {"airspeed", {kIndicatedAirspeedToken}, 1, 1, "knots", "indicated airspeed"},
        {"max_speed", {kMaxSpeedToken}, kMaxSpeedUnitsPerKnot, 1, "knots", "maximum allowed airspeed"},
        {"mach", {kMachToken}, kMachUnitsPerMach, 1, "Mach", "Mach number"},
        {"command_speed", {kCommandSpeedToken}, 1, 1, "knots", "autopilot command speed"},
    };
    // 16384 ÷ 100 to the percent, so that 100 % gives exactly 16384.
    add_engine_quantities(names, "n1", engine_n1_token, kPercentUnitsPerHundred, 100, "%", "N1");
    add_engine_quantities(names, "n2", engine_n2_token, kPercentUnitsPerHundred, 100, "%", "N2");
    add_engine_quantities(names, "fuel_flow", engine_fuel_flow_token, 1, 1, "lb/h", "fuel flow");
    names.push_back({"fuel", {kTotalFuelToken}, 1, 1, "lb", "total fuel"});
    return names;
}

}  // namespace

const std::vector<QuantityName>& quantities() {
    static const std::vector<QuantityName> names = make_quantities();
    return names;
}

std::optional<Quantity> find_quantity(std::string_view name) {
    Quantity quantity;
    quantity.name = std::string(name);
    if (name.substr(0, 4) == "var:") {
        if (name.size() == 4) return std::nullopt;
        quantity.variable = std::string(name.substr(4));
        return quantity;
    }
    for (const auto& known : quantities()) {
        if (name != known.name) continue;
        quantity.tokens = known.tokens;
        quantity.multiply = known.multiply;
        quantity.divide = known.divide;
        quantity.unit = known.unit;
        return quantity;
    }
    gauge::u32 token = 0;
    const char* end = name.data() + name.size();
    auto [next, error] = std::from_chars(name.data(), end, token);
    if (name.empty() || error != std::errc() || next != end || !is_known_token(token)) return std::nullopt;
    quantity.tokens = {token};
    return quantity;
}

const std::vector<gauge::u32>& known_tokens() {
    static const std::vector<gauge::u32> tokens = [] {
        std::set<gauge::u32> all;
        for (const auto& named : quantities()) all.insert(named.tokens.begin(), named.tokens.end());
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

}  // namespace host
