// The address `serve --http` listens on: a dotted IPv4 address or
// "localhost", a colon and a port 0 to 65535; anything else is refused in
// words that name the part at fault.
#include <gtest/gtest.h>

#include <string>

#include "host_error.h"
#include "serve_address.h"

namespace {

// Each text must parse to the expected host and port, with "localhost" read as 127.0.0.1.
TEST(ServeAddress, AddressesAndPortsAreRead) {
    const struct {
        const char* text;
        const char* host;
        int port;
    } cases[] = {
        {"127.0.0.1:8080", "127.0.0.1", 8080},
        {"0.0.0.0:80", "0.0.0.0", 80},
        {"localhost:0", "127.0.0.1", 0},  // any free port
        {"localhost:8080", "127.0.0.1", 8080},
        {"127.0.0.1:0", "127.0.0.1", 0},
        {"192.168.1.20:1", "192.168.1.20", 1},
        {"255.255.255.255:65535", "255.255.255.255", 65535},
        {"10.0.0.1:00080", "10.0.0.1", 80},
        {"100.200.0.10:443", "100.200.0.10", 443},
    };
    // SCOPED_TRACE puts the input text in any failure, since all cases share one loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const host::ServeAddress address = host::parse_serve_address(c.text);
        EXPECT_EQ(address.host, c.host);
        EXPECT_EQ(address.port, c.port);
        // text() gives back the canonical form, so a padded port such as "00080" comes back as 80.
        EXPECT_EQ(address.text(), std::string(c.host) + ":" + std::to_string(c.port));
    }
}

// Each bad text must throw a HostError whose message contains the phrase for the part at fault;
// which phrase applies shows which part is judged first.
TEST(ServeAddress, AnythingElseIsRefusedNamingThePartAtFault) {
    // The whole text lacks the ADDR:PORT shape, as when there is no colon.
    constexpr const char* kNotAddrPort = "is not ADDR:PORT";
    // The text before the colon is wrong, even when the port is also odd.
    constexpr const char* kNotAddress = "is not an IPv4 address";
    // The address is good but the text after the colon is not a plain decimal number from 0 to
    // 65535.
    constexpr const char* kNotPort = "is not a port";
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"", kNotAddrPort},
        {"127.0.0.1", kNotAddrPort},  // no colon
        {"localhost", kNotAddrPort},
        {"8080", kNotAddrPort},
        {":8080", kNotAddress},
        {":", kNotAddress},
        {"127.0.0.1:", kNotPort},
        {"127.0.0.1:65536", kNotPort},
        {"127.0.0.1:99999", kNotPort},
        {"127.0.0.1:100000", kNotPort},
        {"127.0.0.1:4294967376", kNotPort},  // 80 more than 2 to the 32
        {"127.0.0.1:-1", kNotPort},
        {"127.0.0.1:+80", kNotPort},
        {"127.0.0.1:0x50", kNotPort},
        {"127.0.0.1:8o", kNotPort},
        {"127.0.0.1:80 ", kNotPort},
        {"127.0.0.1: 80", kNotPort},
        {"localhost:http", kNotPort},
        {" 127.0.0.1:80", kNotAddress},
        {"example.com:80", kNotAddress},  // names other than localhost
        {"host:80", kNotAddress},
        {"localhost.:80", kNotAddress},
        {"localhost.localdomain:80", kNotAddress},
        {"ip6-localhost:80", kNotAddress},
        {"::1:80", kNotAddress},  // IPv6
        {"[::1]:80", kNotAddress},
        {"127.0.0.1:80:80", kNotAddress},
        {"256.0.0.1:80", kNotAddress},
        {"1.2.3.4444:80", kNotAddress},
        {"127.0.0:80", kNotAddress},
        {"127.0.0.1.1:80", kNotAddress},
        {"127..0.1:80", kNotAddress},
        {".127.0.0.1:80", kNotAddress},
        {"127.0.0.1.:80", kNotAddress},
        {"127.0.0.-1:80", kNotAddress},
        {"0x7f.0.0.1:80", kNotAddress},
        {"2130706433:80", kNotAddress},  // 127.0.0.1 as one number
        {"127.1:80", kNotAddress},
        // A leading zero: read as octal by the system and by browsers, 010 as 8.
        {"127.0.0.010:80", kNotAddress},
        {"010.0.0.1:80", kNotAddress},
        {"127.000.000.001:80", kNotAddress},
        {"127.0.0.09:80", kNotAddress},
        {"00.0.0.0:80", kNotAddress},
    };
    // A text that parses fails through ADD_FAILURE; an exception other than HostError escapes the
    // loop and fails the test.
    for (const auto& c : cases) {
        // Quoted so that an empty input or a leading or trailing space shows in the trace.
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        try {
            host::parse_serve_address(c.text);
            ADD_FAILURE() << "read as an address";
        } catch (const host::HostError& error) {
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
        }
    }
}

}  // namespace
