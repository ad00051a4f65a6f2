// Helpers shared by Corvane's readout tests: the links of the element chain
// from the dial down to the airspeed pointer, and a freshly loaded Corvane.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "gauge_test_support.h"
#include "meanings.h"
#include "records.h"

namespace corvane_test {

// Links of the chain in tree order (the host's pre-order walk), 0-based.
enum Link : int {
    kDial,
    kMachHundredths,
    kMachTenths,
    kKnotsUnits,
    kKnotsTens,
    kKnotsHundreds,
    kMachCover,
    kMaxSpeedNeedle,
    kAirspeedNeedle,
    kLinkCount,
};

using gauge::kIndicatedAirspeedToken;
using gauge::kMachToken;
using gauge::kMaxSpeedToken;
constexpr double kMachTokenPerMachX10 = gauge::kMachUnitsPerMach / 10.0;

// The chain as the module stores it, walked from the header's root through
// each element's first child.
inline std::vector<gauge::Element*> stored_chain(gauge::GaugeHeader& header) {
    std::vector<gauge::Element*> chain;
    for (gauge::Element* element = *header.elements; element && chain.size() < kLinkCount;
         element = element->children ? element->children[0] : nullptr)
        chain.push_back(element);
    return chain;
}

// Corvane's settings file, read at install from the working folder.
using gauge::kBugSettingsFile;

// A Corvane loaded afresh, with its host state at hand. A settings file that
// an earlier case's kill left is removed first, so the speed bugs stand at
// their defaults in every case.
class CorvaneTest : public ::testing::Test {
protected:
    struct NoSettingsFile {
        NoSettingsFile() { std::remove(kBugSettingsFile); }
    } no_settings_file;
    test_support::FreshGauge fresh{test_support::kCorvane};

    host::Gauge& gauge() { return fresh.gauge(); }
    void set(std::uint32_t token, double value) { fresh.simulation().set(token, value); }
    host::ElementState& link(Link index) { return gauge().tree().elements().at(index); }
    std::uint32_t cover_flags() { return link(kMachCover).element->draw_flags; }
    bool cover_hidden() { return (cover_flags() & gauge::kHiddenFlag) != 0; }
};

}  // namespace corvane_test
