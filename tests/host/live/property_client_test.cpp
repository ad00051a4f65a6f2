// The property client and the live feed against the stand-in server: rounds
// of pipelined gets, sets in order, and every way a link is lost and found
// again.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "feed_error.h"
#include "live_feed.h"
#include "property_client.h"
#include "stand_in_server.h"
#include "usual_feed.h"

namespace {

using namespace std::chrono_literals;
using live::ClientPoll;
using live::LinkEvent;
using live::PropertyClient;
using test_support::StandInServer;

// Short intervals, so that a lost link is found again quickly.
PropertyClient::Options quick() {
    PropertyClient::Options options;
    options.reconnect_interval = 100ms;
    options.answer_timeout = 2000ms;
    return options;
}

const std::vector<std::string> kPaths = {"/velocities/airspeed-kt", "/velocities/mach", "/no/such"};

// Polls until `done` says so (at most ten seconds); returns every event seen.
std::vector<LinkEvent> poll_until(PropertyClient& client, const std::function<bool(const ClientPoll&)>& done) {
    std::vector<LinkEvent> events;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
        ClientPoll poll = client.poll();
        events.insert(events.end(), poll.events.begin(), poll.events.end());
        if (done(poll)) return events;
        std::this_thread::sleep_for(5ms);
    }
    ADD_FAILURE() << "not done within ten seconds";
    return events;
}

// The answers of the next round that passes `check`.
std::vector<std::string> round_where(PropertyClient& client,
                                     const std::function<bool(const std::vector<std::string>&)>& check) {
    std::vector<std::string> answers;
    poll_until(client, [&](const ClientPoll& poll) {
        if (!poll.round || !check(poll.round->answers)) return false;
        answers = poll.round->answers;
        return true;
    });
    return answers;
}

bool has_event(const std::vector<LinkEvent>& events, LinkEvent::Kind kind, const std::string& reason = "") {
    return std::any_of(events.begin(), events.end(), [&](const LinkEvent& event) {
        return event.kind == kind && (reason.empty() || event.reason == reason);
    });
}

class StandIn : public ::testing::Test {
protected:
    StandIn() {
        server.set_property("/velocities/airspeed-kt", "250.5");
        server.set_property("/velocities/mach", "0.41");
    }
    live::Endpoint endpoint() const { return live::parse_endpoint(server.endpoint()); }

    StandInServer server;
};

TEST_F(StandIn, RoundsAnswerEveryPathInOrderAndKeepComing) {
    PropertyClient client(endpoint(), kPaths, quick());
    client.start();
    EXPECT_EQ(round_where(client, [](auto&) { return true; }),
              (std::vector<std::string>{"250.5", "0.41", ""}));
    server.set_property("/velocities/airspeed-kt", "251");
    round_where(client, [](auto& answers) { return answers[0] == "251"; });
    // Data mode once, then whole rounds of gets.
    const auto lines = server.lines_received();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "data");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 4),
              (std::vector<std::string>{"get /velocities/airspeed-kt", "get /velocities/mach", "get /no/such"}));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "data"), 1);
}

TEST_F(StandIn, PollNeverWaitsForTheServer) {
    server.set_silent(true);
    PropertyClient::Options options = quick();
    options.answer_timeout = 60s;
    PropertyClient client(endpoint(), kPaths, options);
    client.start();
    // The server takes the request and answers nothing: each poll returns
    // at once, connected, without a round.
    for (int i = 0; i < 20; ++i) {
        const ClientPoll poll = client.poll();
        EXPECT_TRUE(poll.connected);
        EXPECT_FALSE(poll.round);
        std::this_thread::sleep_for(5ms);
    }
}

TEST_F(StandIn, SetsAreSentInOrderBeforeTheRoundsThatFollowThem) {
    PropertyClient client(endpoint(), kPaths, quick());
    client.start();
    round_where(client, [](auto&) { return true; });
    const std::uint64_t first = client.set("/autopilot/settings/target-speed-kt", "250");
    const std::uint64_t second = client.set("/autopilot/settings/target-speed-kt", "251.5");
    EXPECT_EQ(second, first + 1);
    poll_until(client, [&](const ClientPoll& poll) { return poll.round && poll.round->sets_before >= second; });
    EXPECT_EQ(server.property("/autopilot/settings/target-speed-kt"), "251.5");
    const auto lines = server.lines_received();
    const auto set1 = std::find(lines.begin(), lines.end(), "set /autopilot/settings/target-speed-kt 250");
    const auto set2 = std::find(lines.begin(), lines.end(), "set /autopilot/settings/target-speed-kt 251.5");
    ASSERT_NE(set1, lines.end());
    EXPECT_LT(set1, set2);
    EXPECT_THROW(client.set("/autopilot/settings/target-speed-kt", "1\r\nget /x"), live::FeedError);
    EXPECT_THROW(client.set("/autopilot/settings/target speed", "1"), live::FeedError);
}

TEST(PropertyClient, StartFailsNamingTheEndpointWhenNothingListens) {
    std::uint16_t port;
    {
        StandInServer server;  // a port that was free a moment ago
        port = server.port();
    }
    PropertyClient client(live::parse_endpoint("127.0.0.1:" + std::to_string(port)), kPaths, quick());
    try {
        client.start();
        ADD_FAILURE() << "no error";
    } catch (const live::FeedError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "cannot reach FlightGear at 127.0.0.1:" + std::to_string(port) + ": connection refused");
    }
    EXPECT_THROW(PropertyClient(live::parse_endpoint("127.0.0.1:1"), {"/velocities/airspeed kt"}), live::FeedError);
}

// Each way of losing the link: reported once with its reason, then found
// again by itself within a few reconnect intervals.
TEST_F(StandIn, LostLinksAreReportedAndFoundAgain) {
    const struct {
        const char* name;
        std::function<void(StandInServer&)> lose;
        std::function<void(StandInServer&)> restore;
        const char* reason;
    } cases[] = {
        {"closed", [](StandInServer& s) { s.close_clients(); }, [](StandInServer&) {},
         "FlightGear closed the connection"},
        // Wine's recv reports a reset connection as one closed in order (a
        // later send would see the reset): the same reason.
        {"reset", [](StandInServer& s) { s.reset_clients(); }, [](StandInServer&) {},
         "FlightGear closed the connection"},
        {"silent",
         [](StandInServer& s) { s.set_silent(true); },
         [](StandInServer& s) { s.set_silent(false); }, "no answer for 300 ms"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PropertyClient::Options options = quick();
        options.answer_timeout = 300ms;
        PropertyClient client(endpoint(), kPaths, options);
        client.start();
        round_where(client, [](auto&) { return true; });
        const int connections = server.connections_accepted();

        c.lose(server);
        auto events = poll_until(client, [](const ClientPoll& poll) { return !poll.connected; });
        EXPECT_TRUE(has_event(events, LinkEvent::Kind::lost, c.reason));
        c.restore(server);
        events = poll_until(client, [](const ClientPoll& poll) { return poll.connected && poll.round; });
        EXPECT_TRUE(has_event(events, LinkEvent::Kind::resumed));
        EXPECT_GT(server.connections_accepted(), connections);
    }
}

TEST_F(StandIn, AServerThatIsGoneIsTriedAgainEveryInterval) {
    PropertyClient client(endpoint(), kPaths, quick());  // every 100 ms
    client.start();
    round_where(client, [](auto&) { return true; });

    // Gone: refused while it is away; tried again and found when it is back.
    server.stop_listening();
    server.close_clients();
    poll_until(client, [](const ClientPoll& poll) { return !poll.connected; });
    std::this_thread::sleep_for(350ms);
    EXPECT_FALSE(client.poll().connected);
    server.listen_again();
    poll_until(client, [](const ClientPoll& poll) { return poll.connected && poll.round; });

    // A server that drops each client at once is tried once an interval,
    // not in a busy loop: about ten times a second here.
    server.set_refuse_service(true);
    server.close_clients();
    const int before = server.connections_accepted();
    std::this_thread::sleep_for(1000ms);
    const int tries = server.connections_accepted() - before;
    EXPECT_GE(tries, 4);
    EXPECT_LE(tries, 11);
}

// The README promises a new try every second: with the default options a
// server that drops each connection at once is tried again about once a
// second, not every two.
TEST_F(StandIn, ByDefaultAServerThatIsGoneIsTriedAgainEverySecond) {
    server.set_refuse_service(true);
    PropertyClient client(endpoint(), kPaths);  // the default options
    client.start();
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (server.accept_times().size() < 4 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    const auto times = server.accept_times();
    ASSERT_GE(times.size(), 4u) << "fewer than three tries again in ten seconds";
    for (std::size_t i = 1; i < 4; ++i) {
        const auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(times[i] - times[i - 1]);
        EXPECT_GE(gap.count(), 950) << "try " << i;
        EXPECT_LE(gap.count(), 1600) << "try " << i;
    }
}

// A lost link is resumed only once a whole round is answered again: not
// when a connection is made to a server that then closes it in the middle
// of an answer, nor to one that never answers, however often that happens.
TEST_F(StandIn, LinkResumesOnlyWithAWholeRoundOfAnswers) {
    const struct {
        const char* name;
        std::function<void(StandInServer&, bool)> set_fault;
    } cases[] = {
        {"closes mid-line", [](StandInServer& s, bool on) { s.set_cut_mid_line(on); }},
        {"never answers", [](StandInServer& s, bool on) { s.set_silent(on); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PropertyClient::Options options = quick();
        options.answer_timeout = 200ms;
        PropertyClient client(endpoint(), kPaths, options);
        client.start();
        round_where(client, [](auto&) { return true; });
        const int connections = server.connections_accepted();

        c.set_fault(server, true);
        server.close_clients();
        auto events = poll_until(client, [](const ClientPoll& poll) { return !poll.connected; });
        // Connections come and go meanwhile; the link stays lost, said once.
        const auto until = std::chrono::steady_clock::now() + 1500ms;
        while (std::chrono::steady_clock::now() < until) {
            const ClientPoll poll = client.poll();
            EXPECT_FALSE(poll.connected);
            EXPECT_FALSE(poll.round);
            events.insert(events.end(), poll.events.begin(), poll.events.end());
            std::this_thread::sleep_for(5ms);
        }
        EXPECT_GE(server.connections_accepted(), connections + 3) << "not tried again meanwhile";
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, LinkEvent::Kind::lost);

        c.set_fault(server, false);
        server.close_clients();
        events = poll_until(client, [](const ClientPoll& poll) { return poll.connected; });
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, LinkEvent::Kind::resumed);
    }
}

// Sets around a lost link: one an answered round was asked after has
// reached FlightGear and is not sent again (that would undo a change made
// in FlightGear since); one written just before the loss, which no round
// confirmed, may be lost with the connection, and is sent again.
TEST_F(StandIn, SetsNotConfirmedWhenTheLinkIsLostAreSentAgainAndConfirmedOnesAreNot) {
    PropertyClient client(endpoint(), kPaths, quick());
    client.start();
    round_where(client, [](auto&) { return true; });
    const std::uint64_t confirmed = client.set("/autopilot/settings/target-speed-kt", "240");
    poll_until(client, [&](const ClientPoll& poll) { return poll.round && poll.round->sets_before >= confirmed; });
    server.set_property("/autopilot/settings/target-speed-kt", "250");  // changed in FlightGear since

    server.set_deaf(true);  // the next set lies unread when the connection is reset
    const std::uint64_t unconfirmed = client.set("/controls/engines/engine[0]/throttle", "0.8");
    std::this_thread::sleep_for(200ms);
    server.reset_clients();
    poll_until(client, [&](const ClientPoll& poll) { return poll.round && poll.round->sets_before >= unconfirmed; });

    EXPECT_EQ(server.property("/controls/engines/engine[0]/throttle"), "0.8");
    EXPECT_EQ(server.property("/autopilot/settings/target-speed-kt"), "250");
    const auto lines = server.lines_received();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "set /autopilot/settings/target-speed-kt 240"), 1);
}

TEST_F(StandIn, ValuesSetWhileTheLinkIsDownAreSentWhenItIsBack) {
    PropertyClient client(endpoint(), kPaths, quick());
    client.start();
    round_where(client, [](auto&) { return true; });
    server.stop_listening();
    server.close_clients();
    poll_until(client, [](const ClientPoll& poll) { return !poll.connected; });
    client.set("/autopilot/settings/target-speed-kt", "240");
    const std::uint64_t last = client.set("/autopilot/settings/target-speed-kt", "245");
    server.listen_again();
    poll_until(client, [&](const ClientPoll& poll) { return poll.round && poll.round->sets_before >= last; });
    EXPECT_EQ(server.property("/autopilot/settings/target-speed-kt"), "245");
    const auto lines = server.lines_received();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "set /autopilot/settings/target-speed-kt 240"), 0)
        << "only the newest value of a path waits";
}

// The live feed: values, messages, and the command speed set by the host.
class Feed : public StandIn {
protected:
    Feed() {
        for (int i = 0; i < 4; ++i) {
            const std::string engine = "/engines/engine[" + std::to_string(i) + "]/";
            server.set_property(engine + "n1", std::to_string(30 + i));
            server.set_property(engine + "n2", std::to_string(60 + i));
            server.set_property(engine + "fuel-flow_pph", std::to_string(500 + i));
        }
        server.set_property("/autopilot/settings/target-speed-kt", "250");
        server.set_property("/consumables/fuel/total-fuel-lbs", "15000");
    }

    // Polls the feed until `done`; returns every event seen.
    std::vector<live::FeedEvent> cycles_until(live::LiveFeed& feed,
                                              const std::function<bool(const live::FeedCycle&)>& done,
                                              std::function<void(const live::FeedCycle&)> each = {}) {
        std::vector<live::FeedEvent> events;
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < deadline) {
            const live::FeedCycle cycle = feed.poll();
            events.insert(events.end(), cycle.events.begin(), cycle.events.end());
            if (each) each(cycle);
            if (done(cycle)) return events;
            std::this_thread::sleep_for(5ms);
        }
        ADD_FAILURE() << "not done within ten seconds";
        return events;
    }

    static std::optional<double> value_of(const live::FeedCycle& cycle, const std::string& quantity) {
        for (const auto& value : cycle.values)
            if (value.quantity == quantity) return value.value;
        return std::nullopt;
    }
};

TEST_F(Feed, DefaultMapGivesEveryQuantityAndTheMaxSpeed) {
    live::LiveFeed feed(endpoint(), test_support::usual_feed_map(), quick());
    feed.start();
    live::FeedCycle last;
    const auto events = cycles_until(feed, [&](const live::FeedCycle& cycle) {
        last = cycle;
        return cycle.fresh;
    });
    EXPECT_TRUE(events.empty()) << events.size() << " events";
    EXPECT_EQ(last.values.size(), 17u);  // 16 fed and max_speed
    EXPECT_EQ(value_of(last, "airspeed"), 250.5);
    EXPECT_EQ(value_of(last, "n1_3"), 32.0);
    EXPECT_EQ(value_of(last, "n2_4"), 63.0);
    EXPECT_EQ(value_of(last, "fuel_flow_1"), 500.0);
    EXPECT_EQ(value_of(last, "fuel"), 15000.0);
    EXPECT_EQ(value_of(last, "max_speed"), 340.0);
}

TEST_F(Feed, LostFeedHoldsTheValuesAndSaysSoThenResumes) {
    live::LiveFeed feed(endpoint(), test_support::usual_feed_map(), quick());
    feed.start();
    cycles_until(feed, [](const live::FeedCycle& cycle) { return cycle.fresh; });
    server.reset_clients();
    server.stop_listening();
    live::FeedCycle lost;
    auto events = cycles_until(feed, [&](const live::FeedCycle& cycle) {
        lost = cycle;
        return !cycle.connected;
    });
    EXPECT_EQ(events, std::vector<live::FeedEvent>{live::LinkLost{"FlightGear closed the connection"}});
    EXPECT_EQ(value_of(lost, "airspeed"), 250.5);  // held

    server.set_property("/velocities/airspeed-kt", "260");
    server.listen_again();
    events = cycles_until(feed, [](const live::FeedCycle& cycle) { return value_of(cycle, "airspeed") == 260.0; });
    EXPECT_EQ(events, std::vector<live::FeedEvent>{live::LinkResumed{}});
}

TEST_F(Feed, CommandSpeedSetByTheHostReachesTheServerAndDoesNotFlickBack) {
    // Answers a while after each request, with the values of that moment:
    // rounds asked before the set still carry the old command speed.
    server.set_answer_delay(150ms);
    live::LiveFeed feed(endpoint(), test_support::usual_feed_map(), quick());
    feed.start();
    cycles_until(feed, [](const live::FeedCycle& cycle) { return cycle.fresh; });
    feed.set("command_speed", 251.0);
    std::vector<double> seen;
    cycles_until(
        feed, [&](const live::FeedCycle&) { return server.property("/autopilot/settings/target-speed-kt") == "251" && seen.size() > 40; },
        [&](const live::FeedCycle& cycle) { seen.push_back(*value_of(cycle, "command_speed")); });
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](double knots) { return knots == 251.0; }))
        << "the command speed went back to an old answer";
    EXPECT_THROW(feed.set("max_speed", 300.0), live::FeedError);
}

// The command speed goes to FlightGear divided by the map's factor on
// command_speed, and comes back multiplied by it.
TEST_F(Feed, CommandSpeedIsSentInThePropertysUnit) {
    const struct {
        const char* factor;
        const char* property;  // 250 kt divided by the factor
    } cases[] = {{"1", "250"}, {"2", "125"}, {"0.5", "500"}, {"1.25", "200"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        server.set_property("/autopilot/settings/target-speed-kt", "100");
        live::LiveFeed feed(endpoint(),
                            test_support::parse_usual_feed_map(std::string("command_speed /autopilot/settings/target-speed-kt ") +
                                                     c.factor + "\nairspeed /velocities/airspeed-kt\n",
                                                 "test.map"),
                            quick());
        feed.start();
        cycles_until(feed, [](const live::FeedCycle& cycle) { return cycle.fresh; });
        feed.set("command_speed", 250.0);
        cycles_until(feed, [&](const live::FeedCycle&) {
            return server.property("/autopilot/settings/target-speed-kt") != "100";
        });
        EXPECT_EQ(server.property("/autopilot/settings/target-speed-kt"), c.property);
        int rounds = 0;
        cycles_until(feed, [&](const live::FeedCycle& cycle) { return cycle.fresh && ++rounds == 3; });
        EXPECT_EQ(feed.poll().values.front().value, 250.0);
    }
}

TEST_F(Feed, BadAnswersWarnOnceAndNeverReachTheValues) {
    live::LiveFeed feed(endpoint(), test_support::usual_feed_map(), quick());
    feed.start();
    cycles_until(feed, [](const live::FeedCycle& cycle) { return cycle.fresh; });
    server.set_property("/engines/engine[2]/n1", "nan");
    server.erase_property("/consumables/fuel/total-fuel-lbs");
    int fresh_rounds = 0;
    const auto events = cycles_until(
        feed, [&](const live::FeedCycle& cycle) { return cycle.fresh && ++fresh_rounds == 10; },
        [](const live::FeedCycle& cycle) {
            EXPECT_EQ(value_of(cycle, "n1_3"), 32.0);
            EXPECT_EQ(value_of(cycle, "fuel"), 15000.0);
        });
    EXPECT_EQ(events, (std::vector<live::FeedEvent>{
                          live::PropertyWarning{"/engines/engine[2]/n1", "n1_3", live::AnswerKind::not_finite, "nan"},
                          live::PropertyWarning{"/consumables/fuel/total-fuel-lbs", "fuel", live::AnswerKind::empty, ""}}));
}

}  // namespace
