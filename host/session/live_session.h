// A panel flown on the live feed from a running FlightGear:
//
// - just before each update of the gauges (their start and every update
//   cycle) the feed's newest values are written into the panel through the
//   quantity table, over whatever a script or a key set; the feed's poll
//   never waits for the network, so the update cycle never stalls;
// - the command bug's key event (gauge::kCommandSpeedKeyEvent) sets the
//   command speed in FlightGear through the feed (the feed map's
//   command_speed property), and a target speed changed in FlightGear comes
//   back through the feed;
// - what the feed tells (the link lost and resumed, properties that answer
//   nothing or no finite number, a value too large for its quantity's
//   tokens, which is dropped) goes to a sink at once (the program's error
//   stream) and the newest of it is kept for the window's lines and the
//   status file;
// - with a record path, the flight is written as a flight script while it is
//   flown (flight_recorder.h), so that `panelhost run FILE` flies it again.
//
//   LiveSession session(layout, options);     // the feed map is read
//   session.start(script);                    // connects; FeedError when it cannot
//   session.before_update(kind);              // before every update of the gauges (flight.h)
//   session.finish();                         // the recording is put in place
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cycle_pacer.h"
#include "flight_recorder.h"
#include "flight_runner.h"
#include "live_feed.h"
#include "quantities.h"
#include "simulation_state.h"

namespace host {

class PanelLayout;

struct LiveSessionOptions {
    live::Endpoint endpoint;
    live::FeedMap map;
    std::string map_name;     // for the recording's header: the map file, or "the built-in default"
    std::string record_path;  // where to record the flight; empty: not recorded
    int rate_hz = kSimulatorRate;  // the update cycles a second, for the recording's header
    live::PropertyClient::Options client;
    // Where each message goes as it comes (the program's error stream).
    std::function<void(const std::string& message)> tell;
};

class LiveSession {
public:
    // How many of the newest messages are kept for the window and the status.
    static constexpr std::size_t kKeptMessages = 3;

    LiveSession(PanelLayout& layout, LiveSessionOptions options);
    ~LiveSession();
    LiveSession(const LiveSession&) = delete;
    LiveSession& operator=(const LiveSession&) = delete;

    // Connects and waits for the first round of answers, so that the gauges
    // start on FlightGear's values; then listens to the gauges' key events.
    // A FeedError "cannot reach FlightGear at HOST:PORT: REASON" when it
    // cannot connect or FlightGear does not answer. `script` gives the
    // recording its place steps.
    void start(const FlightScript& script);

    // Just before an update of the gauges: the feed's newest values into the
    // panel (and into the recording).
    void before_update(UpdateKind kind);

    // Ends the recording, with a closing comment, and puts its file in place.
    void finish();

    // After the flight: a FeedError when no answer of any round was a
    // usable number (every one empty, not a number or not finite), so that
    // a flight that never showed FlightGear's values does not pass for one
    // that did.
    void check_delivered() const;

    // "feed connected: HOST:PORT", or "feed lost: HOST:PORT: REASON" while
    // the link is down (the gauges hold their last values meanwhile).
    std::string state() const;
    bool connected() const { return connected_; }
    // The newest messages, oldest first.
    const std::deque<std::string>& messages() const { return messages_; }
    // The status file's lines: the state, "feed_rounds N", "feed_lost N"
    // and "message TEXT" for each of the newest messages.
    std::string status() const;

    long updates() const { return updates_; }
    long fresh_rounds() const { return fresh_rounds_; }
    int times_lost() const { return times_lost_; }

private:
    void tell(const std::string& message);
    void tell(const live::FeedEvent& event);
    void take(const live::FeedCycle& cycle);
    void key_event(const KeyEvent& event);
    // Whether a value of the feed fits the quantity's tokens; tells once
    // when one starts not to.
    bool fits(const Quantity& quantity, double value);

    PanelLayout& layout_;
    LiveSessionOptions options_;
    live::LiveFeed feed_;
    std::map<std::string, const Quantity*> quantities_;  // the table by name, as the feed's values name them
    std::set<std::string> too_large_;  // quantities whose newest value was too large for their tokens
    std::unique_ptr<FlightRecorder> recorder_;
    bool listening_ = false;
    bool connected_ = false;
    std::string lost_reason_;  // why the link was lost the last time
    std::deque<std::string> messages_;
    bool told_command_speed_unfed_ = false;
    long updates_ = 0;
    long fresh_rounds_ = 0;
    int times_lost_ = 0;
};

}  // namespace host
