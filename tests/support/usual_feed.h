// The quantities the panel host's live feed sets, each with FlightGear's
// usual property for it, as the host's quantity table gives them
// (host_session_tests checks that they are the table's), for the feed's own
// tests, which are built without that table.
#pragma once

#include "feed_map.h"

namespace test_support {

inline const live::FeedableQuantities& usual_feedables() {
    static const live::FeedableQuantities feedable = {
        {"airspeed", "/velocities/airspeed-kt"},
        {"mach", "/velocities/mach"},
        {"command_speed", "/autopilot/settings/target-speed-kt"},
        {"n1_1", "/engines/engine[0]/n1"},
        {"n1_2", "/engines/engine[1]/n1"},
        {"n1_3", "/engines/engine[2]/n1"},
        {"n1_4", "/engines/engine[3]/n1"},
        {"n2_1", "/engines/engine[0]/n2"},
        {"n2_2", "/engines/engine[1]/n2"},
        {"n2_3", "/engines/engine[2]/n2"},
        {"n2_4", "/engines/engine[3]/n2"},
        {"fuel_flow_1", "/engines/engine[0]/fuel-flow_pph"},
        {"fuel_flow_2", "/engines/engine[1]/fuel-flow_pph"},
        {"fuel_flow_3", "/engines/engine[2]/fuel-flow_pph"},
        {"fuel_flow_4", "/engines/engine[3]/fuel-flow_pph"},
        {"fuel", "/consumables/fuel/total-fuel-lbs"},
    };
    return feedable;
}

// A map's text read against them, and the map that feeds each from its
// usual property.
inline live::FeedMap parse_usual_feed_map(std::string_view text, const std::string& file) {
    return live::parse_feed_map(text, file, usual_feedables());
}
inline const live::FeedMap& usual_feed_map() {
    static const live::FeedMap map = live::usual_feed_map(usual_feedables());
    return map;
}

}  // namespace test_support
