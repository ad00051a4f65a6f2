// Shared by Brisolt's tests: the engine display on a panel of its own, its
// host variables, and the host's state of each text field.
#pragma once

#include <cstdint>
#include <string>

#include "gauge_test_support.h"
#include "meanings.h"

namespace brisolt_test {

// Host variables of engine k (1 to 4) and of the whole aircraft.
using gauge::engine_fuel_flow_token;
using gauge::engine_n1_token;
using gauge::engine_n2_token;
using gauge::kEngineCount;
using gauge::kTotalFuelToken;

// The fourteen text fields, in the order of the background's children.
enum class Readout { kN1, kFuelFlow, kN2, kTotalFuel, kEndurance };

constexpr int child_index(Readout readout, int engine = 1) {
    switch (readout) {
        case Readout::kN1: return engine - 1;
        case Readout::kFuelFlow: return 3 + engine;
        case Readout::kN2: return 7 + engine;
        case Readout::kTotalFuel: return 12;
        case Readout::kEndurance: return 13;
    }
    return -1;
}

inline const char* readout_name(Readout readout) {
    switch (readout) {
        case Readout::kN1: return "n1_readout";
        case Readout::kFuelFlow: return "fuel_flow_readout";
        case Readout::kN2: return "n2_readout";
        case Readout::kTotalFuel: return "total_fuel_readout";
        case Readout::kEndurance: return "endurance_readout";
    }
    return "?";
}

// The host variable a readout shows.
constexpr std::uint32_t token_of(Readout readout, int engine = 1) {
    switch (readout) {
        case Readout::kN1: return engine_n1_token(engine);
        case Readout::kFuelFlow: return engine_fuel_flow_token(engine);
        case Readout::kN2: return engine_n2_token(engine);
        case Readout::kTotalFuel:
        case Readout::kEndurance: return kTotalFuelToken;
    }
    return 0;
}

// Brisolt loaded afresh on a panel of its own.
class EngineDisplay : public test_support::FreshGauge {
public:
    EngineDisplay() : FreshGauge(test_support::kBrisolt) {}

    gauge::Element* root() { return *gauge().header().elements; }
    gauge::Element* readout_element(Readout readout, int engine = 1) {
        return root()->children[child_index(readout, engine)];
    }
    host::ElementState& readout(Readout readout, int engine = 1) {
        return gauge().tree().state_of(readout_element(readout, engine));
    }
    std::string text(Readout which, int engine = 1) { return readout(which, engine).text(); }
    double result(Readout which, int engine = 1) { return readout(which, engine).text_result; }

    void set(std::uint32_t token, double value) { simulation().set(token, value); }
    void set_fuel_flows(double f1, double f2, double f3, double f4) {
        set(engine_fuel_flow_token(1), f1);
        set(engine_fuel_flow_token(2), f2);
        set(engine_fuel_flow_token(3), f3);
        set(engine_fuel_flow_token(4), f4);
    }
};

}  // namespace brisolt_test
