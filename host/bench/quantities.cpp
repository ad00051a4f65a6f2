#include "quantities.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "panel.h"

namespace host {

const std::vector<QuantityName>& quantities() {
    static const std::vector<QuantityName> names = {
        {"airspeed", {61}, 1, 1, "knots", "indicated airspeed"},
        {"max_speed", {63}, 128, 1, "knots", "maximum allowed airspeed"},
        {"mach", {64}, 20480, 1, "Mach", "Mach number"},
        {"command_speed", {116}, 1, 1, "knots", "autopilot command speed"},
        {"n1", {136, 171, 206, 241}, 16384, 100, "%", "N1 of all four engines"},
        {"n1_1", {136}, 16384, 100, "%", "N1 of engine 1"},
        {"n1_2", {171}, 16384, 100, "%", "N1 of engine 2"},
        {"n1_3", {206}, 16384, 100, "%", "N1 of engine 3"},
        {"n1_4", {241}, 16384, 100, "%", "N1 of engine 4"},
        {"n2", {135, 170, 205, 240}, 16384, 100, "%", "N2 of all four engines"},
        {"n2_1", {135}, 16384, 100, "%", "N2 of engine 1"},
        {"n2_2", {170}, 16384, 100, "%", "N2 of engine 2"},
        {"n2_3", {205}, 16384, 100, "%", "N2 of engine 3"},
        {"n2_4", {240}, 16384, 100, "%", "N2 of engine 4"},
        {"fuel_flow", {628, 647, 666, 685}, 1, 1, "lb/h", "fuel flow of all four engines"},
        {"fuel_flow_1", {628}, 1, 1, "lb/h", "fuel flow of engine 1"},
        {"fuel_flow_2", {647}, 1, 1, "lb/h", "fuel flow of engine 2"},
        {"fuel_flow_3", {666}, 1, 1, "lb/h", "fuel flow of engine 3"},
        {"fuel_flow_4", {685}, 1, 1, "lb/h", "fuel flow of engine 4"},
        {"fuel", {791}, 1, 1, "lb", "total fuel"},
    };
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
