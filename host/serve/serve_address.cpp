#include "serve_address.h"

#include "host_error.h"
#include "message_text.h"

namespace host {

namespace {

// A whole decimal number of at most `digits` digits, no sign.
bool read_whole(std::string_view text, std::size_t digits, unsigned long& value) {
    // The digit cap bounds the value before it can overflow: three digits reach at most 999 and
    // five at most 99999, so the callers' range checks see the true number.
    if (text.empty() || text.size() > digits) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<unsigned long>(c - '0');
    }
    return true;
}

// Four decimal numbers 0 to 255 with dots. A number with a leading zero is
// refused: the system's address reader, as browsers do, takes "010" for 8.
bool dotted_ipv4(std::string_view text) {
    int parts = 0;
    while (true) {
        const std::size_t dot = text.find('.');
        const std::string_view number = text.substr(0, dot);
        unsigned long part = 0;
        if (!read_whole(number, 3, part) || part > 255) return false;
        // A lone "0" passes, but "010" is refused even though 10 is in range.
        if (number.size() > 1 && number[0] == '0') return false;
        ++parts;
        if (dot == std::string_view::npos) break;
        text.remove_prefix(dot + 1);
    }
    // Both "1.2.3" and "1.2.3.4.5" end here with the wrong count; an empty part, as in "1..2.3",
    // has already failed read_whole.
    return parts == 4;
}

}  // namespace

ServeAddress parse_serve_address(std::string_view text) {
    // The last colon is used, so in "a:b:80" the host is "a:b", which is then refused as not IPv4.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos)
        throw HostError(quoted(std::string(text)) + " is not ADDR:PORT (for example 127.0.0.1:8080)");
    const std::string_view host = text.substr(0, colon);
    const std::string_view port = text.substr(colon + 1);
    ServeAddress address;
    if (host == "localhost") {
        address.host = "127.0.0.1";
    } else if (dotted_ipv4(host)) {
        address.host = std::string(host);
    } else {
        throw HostError(quoted(std::string(host)) +
                        " is not an IPv4 address (four numbers 0 to 255 with dots and no leading zeros, "
                        "such as 127.0.0.1 or 0.0.0.0)");
    }
    unsigned long number = 0;
    // "99999" reads as five digits but is over 65535; "123456" already fails the five-digit cap.
    if (!read_whole(port, 5, number) || number > 65535)
        throw HostError(quoted(std::string(port)) + " is not a port (a whole number 0 to 65535; 0 picks a free one)");
    address.port = static_cast<std::uint16_t>(number);
    return address;
}

}  // namespace host
