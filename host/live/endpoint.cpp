/*
 * Splits HOST:PORT at the last colon and checks each part, throwing a FeedError with the whole
 * text and the first failing reason.
 */
#include "endpoint.h"

#include <charconv>

#include "feed_error.h"

namespace live {

Endpoint parse_endpoint(std::string_view text) {
    const auto fail = [&](const std::string& why) -> Endpoint {
        throw FeedError("'" + std::string(text) + "' is not HOST:PORT: " + why);
    };
    // Because the split uses the last ':', any earlier ':' stays in the host, where the check
    // below refuses it with its own reason.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) return fail("the ':' is missing");
    const std::string_view host = text.substr(0, colon);
    const std::string_view port_text = text.substr(colon + 1);
    if (host.empty()) return fail("the host is missing");
    if (host.find_first_of(" \t:") != std::string_view::npos) return fail("the host has a blank or a ':'");
    unsigned port = 0;
    const auto [end, error] = std::from_chars(port_text.data(), port_text.data() + port_text.size(), port);
    // from_chars must use up the whole port text: "54x1" stops early, and "+5401" or "-1" do not
    // parse as unsigned.
    if (port_text.empty() || error != std::errc() || end != port_text.data() + port_text.size() || port == 0 ||
        port > 65535)
        return fail("the port is not a number from 1 to 65535");
    return {std::string(host), static_cast<std::uint16_t>(port)};
}

}  // namespace live
