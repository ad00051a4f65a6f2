// The live feed as the panel host uses it: a feed map, a property client
// reading its properties, and the values that make of them, handed over at
// the start of each update cycle without waiting for the network.
//
//   live::LiveFeed feed(live::parse_endpoint("127.0.0.1:5401"), live::read_feed_map(path, feedable));
//   feed.start();                        // FeedError: cannot reach FlightGear at ...
//   every update cycle:
//     live::FeedCycle cycle = feed.poll();
//     for (auto& event : cycle.events) tell it;  (the link lost or resumed, a property's warning)
//     for (auto& [quantity, value] : cycle.values) set the quantity;
//   when the gauge sets the command speed:
//     feed.set("command_speed", knots);
//
// While the link is down poll() keeps handing over the last values (the
// gauges hold) with connected false; the client reconnects by itself. The
// feed tells what happened as events; the caller puts them in words where
// it shows them.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "endpoint.h"
#include "feed_map.h"
#include "feed_values.h"
#include "property_client.h"

namespace live {

// The link was lost; `reason` says why, in the client's words ("FlightGear
// closed the connection", "no answer for 5000 ms").
struct LinkLost {
    std::string reason;
    bool operator==(const LinkLost&) const = default;
};
// A whole round of answers came again after the link was lost.
struct LinkResumed {
    bool operator==(const LinkResumed&) const = default;
};

// What the feed tells: the link's changes and the answers' warnings.
using FeedEvent = std::variant<LinkLost, LinkResumed, PropertyWarning>;

struct FeedCycle {
    bool connected = false;
    bool fresh = false;                  // a new round of answers arrived since the last poll
    std::vector<QuantityValue> values;   // every quantity that has a value (FeedValues::values)
    std::vector<FeedEvent> events;       // what happened since the last poll, in order
};

class LiveFeed {
public:
    LiveFeed(Endpoint endpoint, FeedMap map, PropertyClient::Options options = {});

    // Connects; a FeedError "cannot reach FlightGear at HOST:PORT: REASON"
    // when it cannot.
    void start();

    // The newest values and what happened since the last poll.
    FeedCycle poll();

    // Sets a fed quantity in FlightGear: its property to value / factor.
    // Answers asked before the set reached FlightGear no longer change the
    // quantity, so it does not flick back to its old value meanwhile. A
    // FeedError when the map does not feed the quantity.
    void set(std::string_view quantity, double value);

    // Whether any answer so far was a usable number.
    bool delivered() const { return values_.delivered(); }

    const FeedMap& map() const { return values_.map(); }
    const Endpoint& endpoint() const { return client_.endpoint(); }

private:
    static std::vector<std::string> paths_of(const FeedMap& map);

    FeedValues values_;
    PropertyClient client_;
    std::vector<std::uint64_t> held_until_;  // per map line: the set its answers must follow
};

}  // namespace live
