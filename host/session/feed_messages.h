// The live feed's events in words, as the error stream, the window's lines
// and the status file show them. Text that came from outside (a server's
// answer, a reason) is shown with its control bytes escaped (escaped_text.h).
#pragma once

#include <string>

#include "endpoint.h"
#include "live_feed.h"

namespace host {

// "feed lost: HOST:PORT: REASON", "feed resumed: HOST:PORT", or a
// property's warning: "feed: no value at PATH (QUANTITY keeps its value)",
// "feed: PATH answers 'TEXT', not a number (...)", "feed: PATH answers
// 'TEXT', not a finite number: dropped (...)".
std::string feed_message(const live::FeedEvent& event, const live::Endpoint& endpoint);

// The start's failure: "cannot reach FlightGear at HOST:PORT: REASON".
std::string unreachable_message(const live::Endpoint& endpoint, const std::string& reason);

// The link's state: "feed connected: HOST:PORT", or while it is down "feed
// lost: HOST:PORT: REASON" ("feed lost: HOST:PORT" before any reason).
std::string link_state(const live::Endpoint& endpoint, bool connected, const std::string& lost_reason);

}  // namespace host
