/*
 * Joins a feed map's values to a property client. The constructor gives the client one path per
 * map line, in map order, so a round's answers line up with the map's lines. poll() turns the
 * client's link events into feed events and applies a fresh round to values_. set() writes a
 * quantity's property through the client. held_until_ records, per line, the number of the last
 * set made on it, so answers from rounds asked before that set are held back.
 */
#include "live_feed.h"

#include <cmath>

#include "feed_error.h"
#include "number_text.h"

namespace live {

using host::shortest_decimal;

std::vector<std::string> LiveFeed::paths_of(const FeedMap& map) {
    std::vector<std::string> paths;
    for (const FeedLine& line : map.lines) paths.push_back(line.path);
    return paths;
}

// Members start in declaration order, so values_ already owns the moved map when client_ and
// held_until_ read values_.map(); moving client_ above values_ would read a moved-from map.
// held_until_ starts at 0, which holds no line back.
LiveFeed::LiveFeed(Endpoint endpoint, FeedMap map, PropertyClient::Options options)
    : values_(std::move(map)),
      client_(std::move(endpoint), paths_of(values_.map()), options),
      held_until_(values_.map().lines.size(), 0) {}

void LiveFeed::start() { client_.start(); }

FeedCycle LiveFeed::poll() {
    ClientPoll polled = client_.poll();
    FeedCycle cycle;
    cycle.connected = polled.connected;
    for (const LinkEvent& event : polled.events) {
        if (event.kind == LinkEvent::Kind::lost)
            cycle.events.emplace_back(LinkLost{event.reason});
        else
            cycle.events.emplace_back(LinkResumed{});
    }
    if (polled.round) {
        cycle.fresh = true;
        std::vector<bool> held(held_until_.size(), false);
        // For example, a set numbered 7 on line i holds back the answers of a round with
        // sets_before 6, while a round with sets_before 7 passes.
        for (std::size_t i = 0; i < held.size(); ++i) held[i] = polled.round->sets_before < held_until_[i];
        for (PropertyWarning& warning : values_.apply(polled.round->answers, held))
            cycle.events.emplace_back(std::move(warning));
    }
    cycle.values = values_.values();
    return cycle;
}

void LiveFeed::set(std::string_view quantity, double value) {
    const std::vector<FeedLine>& lines = values_.map().lines;
    // Only the first map line naming the quantity is set.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].quantity != quantity) continue;
        // For example, 250 with factor 2 becomes 125; a factor of 0 gives an infinite or NaN
        // result, which is rejected.
        const double property = value / lines[i].factor;
        if (!std::isfinite(property))
            throw FeedError("cannot set " + std::string(quantity) + " to " + shortest_decimal(value) + ": not a finite number");
        const std::uint64_t number = client_.set(lines[i].path, shortest_decimal(property));
        held_until_[i] = number;
        values_.set(quantity, value);
        return;
    }
    throw FeedError("the feed map does not feed " + std::string(quantity) + ": it cannot be set in FlightGear");
}

}  // namespace live
