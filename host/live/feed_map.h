// The feed map: which FlightGear property feeds each quantity of the panel.
//
// A small text file, one entry a line; '#' starts a comment, blank lines
// are ignored, words are separated by blanks:
//
//   QUANTITY PATH [FACTOR]   the quantity's value is the property's value
//                            times FACTOR (1 when left out; not 0)
//   vmo KNOTS                the aircraft's maximum operating speed (340)
//   mmo MACH                 its maximum operating Mach number (0.82)
//
// QUANTITY is one of the quantities the reader is handed as feedable (the
// panel host's quantity table says which: airspeed, mach, command_speed,
// n1_1 to n1_4, n2_1 to n2_4, fuel_flow_1 to fuel_flow_4 and fuel), in the
// unit the flight scripts use. Each may appear once; one that is not listed
// is not fed. PATH is a property path (property_path.h).
//
// FlightGear has no common maximum-speed property: the maximum speed the
// host shows is the lower of VMO and MMO × airspeed / Mach.
//
//   # engines reporting fuel flow in US gallons an hour of jet fuel
//   fuel_flow_1  /engines/engine[0]/fuel-flow-gph  6.7
//   vmo 350
//
// A malformed map is an error "FILE:LINE: reason"; one that feeds no
// quantity at all (empty, or only comments, vmo and mmo) is an error too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace live {

struct FeedLine {
    std::string quantity;  // "airspeed", "n1_1", ...
    std::string path;      // "/velocities/airspeed-kt"
    double factor = 1.0;   // quantity = property × factor
    int line = 0;          // the map's line that says so (0 in a map made, not read)
};

struct FeedMap {
    static constexpr double default_vmo_knots = 340.0;
    static constexpr double default_mmo = 0.82;

    std::vector<FeedLine> lines;  // in the order of the file
    double vmo_knots = default_vmo_knots;
    double mmo = default_mmo;

    // The line that feeds a quantity, or null.
    const FeedLine* find(std::string_view quantity) const;

    // The maximum speed in knots at this airspeed and Mach number:
    // min(VMO, MMO × airspeed / Mach); VMO where the airspeed or the Mach
    // number is not above 0 (at rest the ratio says nothing).
    double max_speed(double airspeed_knots, double mach) const;
};

// A quantity a map may feed, as the caller describes it: its name and the
// FlightGear property that usually holds it.
struct FeedableQuantity {
    std::string name;
    std::string usual_path;
};
using FeedableQuantities = std::vector<FeedableQuantity>;

// Reads a map's text; `file` names it in error messages. Its quantities
// must be among `feedable`.
FeedMap parse_feed_map(std::string_view text, const std::string& file, const FeedableQuantities& feedable);
// Reads a map file.
FeedMap read_feed_map(const std::string& path, const FeedableQuantities& feedable);

// The map that feeds every feedable quantity from its usual property, in
// their order, with factor 1 and the usual VMO and MMO.
FeedMap usual_feed_map(const FeedableQuantities& feedable);

}  // namespace live
