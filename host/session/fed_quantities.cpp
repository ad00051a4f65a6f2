/*
 * Builds the list of quantities that have a usual property, once, and passes it to every feed-map
 * function, so the default map and every map read are checked against the same list.
 */
#include "fed_quantities.h"

#include "quantities.h"

namespace host {

const live::FeedableQuantities& feedable_quantities() {
    // The lambda runs on the first call only; later calls return the same list.
    static const live::FeedableQuantities feedable = [] {
        live::FeedableQuantities list;
        for (const Quantity& quantity : quantities())
            if (!quantity.usual_property.empty()) list.push_back({quantity.name, quantity.usual_property});
        return list;
    }();
    return feedable;
}

const live::FeedMap& default_feed_map() {
    static const live::FeedMap map = live::usual_feed_map(feedable_quantities());
    return map;
}

live::FeedMap parse_feed_map(std::string_view text, const std::string& file) {
    return live::parse_feed_map(text, file, feedable_quantities());
}

live::FeedMap read_feed_map(const std::string& path) { return live::read_feed_map(path, feedable_quantities()); }

}  // namespace host
