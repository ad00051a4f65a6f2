// The live session on the stand-in property server, for what FlightGear
// cannot be made to do on demand: a link lost during the start, answers
// full of control bytes, a flight in which no answer is a usable number, a
// number too large for the panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fed_quantities.h"
#include "feed_error.h"
#include "file_reader.h"
#include "flight_script.h"
#include "live_session.h"
#include "panel.h"
#include "panel_layout.h"
#include "quantities.h"
#include "stand_in_server.h"

namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using test_support::StandInServer;

class SessionOnStandIn : public ::testing::Test {
protected:
    SessionOnStandIn() {
        server.set_property("/velocities/airspeed-kt", "250.5");
        server.set_property("/velocities/mach", "0.41");
    }

    host::LiveSessionOptions options() {
        host::LiveSessionOptions options;
        options.endpoint = live::parse_endpoint(server.endpoint());
        options.map = host::parse_feed_map("airspeed /velocities/airspeed-kt\nmach /velocities/mach\n", "test.map");
        options.client.reconnect_interval = 100ms;
        options.client.answer_timeout = 300ms;
        options.tell = [this](const std::string& message) { told.push_back(message); };
        return options;
    }

    // Update cycles until `done` (at most ten seconds).
    void cycles_until(host::LiveSession& session, const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < deadline) {
            session.before_update(host::UpdateKind::kCycle);
            if (done()) return;
            std::this_thread::sleep_for(10ms);
        }
        ADD_FAILURE() << "not done within ten seconds";
    }

    bool told_once(const std::string& message) const { return std::count(told.begin(), told.end(), message) == 1; }

    StandInServer server;
    host::Panel panel;
    host::PanelLayout layout{panel};
    const host::FlightScript script = host::parse_flight_script("place Corvane.gau:Corvane\n", "live.flight");
    std::vector<std::string> told;
};

// A link lost before the first round of answers fails the start, and the
// message says why it was lost.
TEST_F(SessionOnStandIn, StartFailsWithTheReasonTheLinkWasLost) {
    const struct {
        const char* name;
        std::function<void(StandInServer&)> fault;
        const char* reason;
    } cases[] = {
        {"closes mid-line", [](StandInServer& s) { s.set_cut_mid_line(true); }, "FlightGear closed the connection"},
        {"never answers", [](StandInServer& s) { s.set_silent(true); }, "no answer for 300 ms"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StandInServer faulty;
        c.fault(faulty);
        host::LiveSessionOptions with_fault = options();
        with_fault.endpoint = live::parse_endpoint(faulty.endpoint());
        host::LiveSession session(layout, with_fault);
        try {
            session.start(script);
            ADD_FAILURE() << "no error";
        } catch (const live::FeedError& error) {
            EXPECT_EQ(std::string(error.what()), "cannot reach FlightGear at " + faulty.endpoint() + ": " + c.reason);
        }
    }
}

// What the feed tells reaches the sink, the newest messages and the status
// file in words, the server's text with its control bytes escaped; the
// state follows the link, lost and resumed.
TEST_F(SessionOnStandIn, MessagesAndStatusShowTheServersTextEscaped) {
    host::LiveSession session(layout, options());
    session.start(script);
    server.set_property("/velocities/mach", "\x1b[2J\0boom"s);
    const std::string warning =
        "feed: /velocities/mach answers '\\x1b[2J\\x00boom', not a number (mach keeps its value)";
    cycles_until(session, [&] { return !told.empty(); });
    EXPECT_EQ(told, std::vector<std::string>{warning});
    const std::string status = session.status();
    EXPECT_NE(status.find("\nmessage " + warning + "\n"), std::string::npos) << status;
    for (char c : status) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << "a control byte in the status";

    server.stop_listening();
    server.close_clients();
    cycles_until(session, [&] { return !session.connected(); });
    const std::string lost = "feed lost: " + server.endpoint() + ": FlightGear closed the connection";
    EXPECT_EQ(session.state(), lost);
    server.listen_again();
    cycles_until(session, [&] { return session.connected(); });
    EXPECT_EQ(session.state(), "feed connected: " + server.endpoint());
    EXPECT_TRUE(told_once(lost));
    EXPECT_TRUE(told_once("feed resumed: " + server.endpoint()));
    EXPECT_EQ(session.times_lost(), 1);
}

// A flight in which no answer was ever a usable number fails at its end;
// one good answer is enough.
TEST_F(SessionOnStandIn, AFlightWithoutAUsableValueSaysSo) {
    server.set_property("/velocities/airspeed-kt", "-ERR unknown property");
    server.set_property("/velocities/mach", "nan");
    host::LiveSession session(layout, options());
    session.start(script);
    cycles_until(session, [&] { return session.fresh_rounds() >= 5; });
    try {
        session.check_delivered();
        ADD_FAILURE() << "no error";
    } catch (const live::FeedError& error) {
        const std::string message = error.what();
        EXPECT_EQ(message.rfind("feed: FlightGear at " + server.endpoint() + " gave no usable value in ", 0), 0u)
            << message;
        EXPECT_NE(message.find(" rounds of answers (each answer was empty, not a number or not finite): the gauges "
                               "never showed its values"),
                  std::string::npos)
            << message;
    }
    server.set_property("/velocities/mach", "0.41");
    const long rounds = session.fresh_rounds();
    cycles_until(session, [&] { return session.fresh_rounds() >= rounds + 3; });
    EXPECT_NO_THROW(session.check_delivered());
}

// A number the feed gives that its quantity's tokens cannot hold (N1 1e307
// would be 163.84 x 1e307 in the token) is dropped like an answer that is no
// finite number: the quantity keeps its value, one warning says so (again
// only once the value has fitted in between), and the recording holds
// nothing its replay would refuse.
TEST_F(SessionOnStandIn, ANumberTooLargeForItsTokensIsDroppedWithOneWarning) {
    const std::string recording = "too_large.flight";
    server.set_property("/engines/engine[0]/n1", "50");
    host::LiveSessionOptions with_n1 = options();
    with_n1.map = host::parse_feed_map("airspeed /velocities/airspeed-kt\nn1_1 /engines/engine[0]/n1\n", "test.map");
    with_n1.record_path = recording;
    host::LiveSession session(layout, with_n1);
    session.start(script);
    const auto n1 = host::find_quantity("n1_1");
    const auto rounds_go_by = [&] {
        const long rounds = session.fresh_rounds();
        cycles_until(session, [&] { return session.fresh_rounds() >= rounds + 4; });
    };
    rounds_go_by();
    EXPECT_DOUBLE_EQ(n1->read(panel), 50.0);

    const std::string warning = "feed: n1_1 1e+307 is too large: its token would hold 163.84 x 1e+307, beyond the "
                                "largest number (1.8e308): dropped (n1_1 keeps its value)";
    server.set_property("/engines/engine[0]/n1", "1e307");
    rounds_go_by();
    EXPECT_DOUBLE_EQ(n1->read(panel), 50.0);
    EXPECT_EQ(told, std::vector<std::string>{warning});
    server.set_property("/engines/engine[0]/n1", "60");
    rounds_go_by();
    EXPECT_DOUBLE_EQ(n1->read(panel), 60.0);
    server.set_property("/engines/engine[0]/n1", "1e307");
    rounds_go_by();
    EXPECT_DOUBLE_EQ(n1->read(panel), 60.0);
    EXPECT_EQ(told, (std::vector<std::string>{warning, warning}));

    session.finish();
    const auto text = host::read_file_bytes(recording);
    ASSERT_TRUE(text.has_value());
    EXPECT_NO_THROW(host::parse_flight_script(text->bytes, recording)) << text->bytes;
    std::remove(recording.c_str());
}

}  // namespace
