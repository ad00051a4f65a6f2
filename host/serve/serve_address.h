// Where the panel server listens: ADDR:PORT, an IPv4 address (or
// "localhost") and a port, 0 for any free one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace host {

struct ServeAddress {
    std::string host = "127.0.0.1";  // dotted IPv4
    std::uint16_t port = 8080;

    std::string text() const { return host + ":" + std::to_string(port); }
};

// "127.0.0.1:8080", "0.0.0.0:80", "localhost:0"; a HostError in words for
// anything else.
ServeAddress parse_serve_address(std::string_view text);

}  // namespace host
