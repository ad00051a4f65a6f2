// The feed's events in the words users read, and text from outside with its
// control bytes escaped.
#include <gtest/gtest.h>

#include <string>

#include "escaped_text.h"
#include "feed_messages.h"

namespace {

using live::AnswerKind;
using live::PropertyWarning;
using namespace std::string_literals;

// Bytes that are controls, or that do not form valid UTF-8, become \x and two lowercase hex digits
// each; valid multi-byte characters and printable ASCII, backslashes included, pass through
// unchanged.
TEST(EscapedText, ControlBytesAndBrokenUtf8AreWrittenAsHexAndTheRestStays) {
    // Both fields are std::string so an embedded NUL, built with the s suffix, stays part of the
    // input.
    const struct {
        std::string text, shown;
    } cases[] = {
        {"250.5", "250.5"},
        {"\x1b[2J", "\\x1b[2J"},
        {"a\0b"s, "a\\x00b"},
        {"tab\tcr\rlf\ndel\x7f", "tab\\x09cr\\x0dlf\\x0adel\\x7f"},
        {"C:\\fgfs", "C:\\fgfs"},
        {"d\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x9b\xa9", "d\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x9b\xa9"},
        {"\xc2\x9b" "31m", "\\xc2\\x9b31m"},     // the C1 control CSI, in UTF-8
        {"\xc2\xa0", "\xc2\xa0"},                // a no-break space is no control
        {"\x9b" "31m", "\\x9b31m"},              // a lone byte that is no UTF-8
        {"\xc3", "\\xc3"},                       // a character cut short
        {"\xc0\xaf", "\\xc0\\xaf"},              // an overlong '/'
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},     // a surrogate
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // above U+10FFFF
        {"", ""},
    };
    // PrintToString shows the input with its control bytes spelled out, so a failing case can be
    // told apart in the log.
    for (const auto& c : cases) EXPECT_EQ(host::escaped(c.text), c.shown) << ::testing::PrintToString(c.text);
}

// Every message starts with "feed", and the endpoint is written as host:port; text from the server
// is escaped before it is shown.
TEST(FeedMessages, EachEventInWords) {
    const live::Endpoint at{"127.0.0.1", 5401};
    // A 50-byte answer, longer than the 40 bytes a warning shows, so it must appear cut with
    // "...".
    const std::string long_answer(50, 'x');
    // One feed_message call per event, each checked against the whole text the user reads.
    const struct {
        live::FeedEvent event;
        std::string message;
    } cases[] = {
        {live::LinkLost{"FlightGear closed the connection"},
         "feed lost: 127.0.0.1:5401: FlightGear closed the connection"},
        {live::LinkLost{"no answer for 5000 ms"}, "feed lost: 127.0.0.1:5401: no answer for 5000 ms"},
        {live::LinkLost{"odd\x1b[2J\0reason"s}, "feed lost: 127.0.0.1:5401: odd\\x1b[2J\\x00reason"},
        {live::LinkResumed{}, "feed resumed: 127.0.0.1:5401"},
        {PropertyWarning{"/autopilot/settings/target-speed-kt", "command_speed", AnswerKind::empty, ""},
         "feed: no value at /autopilot/settings/target-speed-kt (command_speed keeps its value)"},
        {PropertyWarning{"/sim/fdm-initialized", "airspeed", AnswerKind::not_number, "true"},
         "feed: /sim/fdm-initialized answers 'true', not a number (airspeed keeps its value)"},
        {PropertyWarning{"/autopilot/settings/target-speed-kt", "command_speed", AnswerKind::not_finite, "nan"},
         "feed: /autopilot/settings/target-speed-kt answers 'nan', not a finite number: dropped (command_speed keeps "
         "its value)"},
        // Text from the server: control bytes escaped, a NUL cuts nothing,
        // a long answer shows its first 40 bytes.
        {PropertyWarning{"/velocities/airspeed-kt", "airspeed", AnswerKind::not_number, "\x1b[2J\0boom\r"s},
         "feed: /velocities/airspeed-kt answers '\\x1b[2J\\x00boom\\x0d', not a number (airspeed keeps its value)"},
        {PropertyWarning{"/velocities/airspeed-kt", "airspeed", AnswerKind::not_number, long_answer},
         "feed: /velocities/airspeed-kt answers '" + std::string(40, 'x') + "...', not a number (airspeed keeps "
         "its value)"},
        {PropertyWarning{"/velocities/airspeed-kt", "airspeed", AnswerKind::not_number,
                         std::string(39, 'x') + "\xc3\xa9" + "x"},
         "feed: /velocities/airspeed-kt answers '" + std::string(39, 'x') + "...', not a number (airspeed keeps "
         "its value)"},
    };
    // The same endpoint for every case, so each message differs only in what the event adds.
    for (const auto& c : cases) EXPECT_EQ(host::feed_message(c.event, at), c.message);

    // A connection that never succeeded reads as "cannot reach", unlike a lost link.
    EXPECT_EQ(host::unreachable_message(at, "connection refused"),
              "cannot reach FlightGear at 127.0.0.1:5401: connection refused");
    // When connected, the reason is ignored; when not connected and the reason is empty, no colon
    // or reason follows the endpoint.
    EXPECT_EQ(host::link_state(at, true, "FlightGear closed the connection"), "feed connected: 127.0.0.1:5401");
    EXPECT_EQ(host::link_state(at, false, ""), "feed lost: 127.0.0.1:5401");
}

}  // namespace
