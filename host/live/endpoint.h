// Where FlightGear's property server listens: HOST:PORT.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace live {

struct Endpoint {
    std::string host;  // a host name or an IPv4 address
    std::uint16_t port = 0;

    std::string text() const { return host + ":" + std::to_string(port); }
};

// "127.0.0.1:5401" or "localhost:5401"; a FeedError for anything else.
Endpoint parse_endpoint(std::string_view text);

}  // namespace live
