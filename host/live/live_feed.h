// The live feed as the panel host uses it: a feed map, a property client
// reading its properties, and the values that make of them, handed over at
// the start of each update cycle without waiting for the network.
//
//   live::LiveFeed feed(live::parse_endpoint("127.0.0.1:5401"), live::default_feed_map());
//   feed.start();                        // FeedError: cannot reach FlightGear at ...
//   every update cycle:
//     live::FeedCycle cycle = feed.poll();
//     for (auto& message : cycle.messages) log it;  ("feed lost: ...", warnings)
//     for (auto& [quantity, value] : cycle.values) set the quantity;
//   when the gauge sets the command speed:
//     feed.set("command_speed", knots);
//
// While the link is down poll() keeps handing over the last values (the
// gauges hold) with connected false; the client reconnects by itself.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "endpoint.h"
#include "feed_map.h"
#include "feed_values.h"
#include "property_client.h"

namespace live {

struct FeedCycle {
    bool connected = false;
    bool fresh = false;                  // a new round of answers arrived since the last poll
    std::vector<QuantityValue> values;   // every quantity that has a value (FeedValues::values)
    std::vector<std::string> messages;   // the link's changes and the answers' warnings, in order
};

class LiveFeed {
public:
    LiveFeed(Endpoint endpoint, FeedMap map, PropertyClient::Options options = {});

    // Connects; a FeedError "cannot reach FlightGear at HOST:PORT: REASON"
    // when it cannot.
    void start();

    // The newest values and what happened since the last poll. Messages:
    // "feed lost: HOST:PORT: REASON", "feed resumed: HOST:PORT", and the
    // warnings of FeedValues.
    FeedCycle poll();

    // Sets a fed quantity in FlightGear: its property to value / factor.
    // Answers asked before the set reached FlightGear no longer change the
    // quantity, so it does not flick back to its old value meanwhile. A
    // FeedError when the map does not feed the quantity.
    void set(std::string_view quantity, double value);

    const FeedMap& map() const { return values_.map(); }
    const Endpoint& endpoint() const { return client_.endpoint(); }

private:
    static std::vector<std::string> paths_of(const FeedMap& map);

    FeedValues values_;
    PropertyClient client_;
    std::vector<std::uint64_t> held_until_;  // per map line: the set its answers must follow
    bool started_ = false;                   // the first connection has been reported
};

}  // namespace live
