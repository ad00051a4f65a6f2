// The feed map read against the quantity table: the quantities the live
// feed may set are those the table gives a usual FlightGear property, so the
// map's reader and the panel can never name different ones.
#pragma once

#include <string>
#include <string_view>

#include "feed_map.h"

namespace host {

// The table's feedable quantities, in its order, each with its usual property.
const live::FeedableQuantities& feedable_quantities();

// The map panelhost uses when it is given none: every feedable quantity
// from its usual property (the map examples/flightgear.feedmap documents).
const live::FeedMap& default_feed_map();

// A map's text, and a map file, read against the table.
live::FeedMap parse_feed_map(std::string_view text, const std::string& file);
live::FeedMap read_feed_map(const std::string& path);

}  // namespace host
