// A client of FlightGear's property server, the line protocol fgfs serves
// with --telnet=socket,bi,60,HOST,PORT,tcp:
//
//   data\r\n              once: bare values from now on, no prompts
//   get PATH\r\n          answers the value and \r\n (an empty line when
//                         the property does not exist)
//   set PATH VALUE\r\n    answers nothing
//
// Answers come back in the order of the requests, so many `get` lines can
// go in one write and their answers be read back in turn. fgfs answers a
// request in the frame after the one that reads it (33 ms at 60 frames a
// second), however many lines it holds.
//
// The client runs on a reader thread of its own: it sends a round (one `get`
// for each path, in one write) whenever the last one has been answered, and
// keeps the newest complete round for the caller, who takes it with poll()
// and so never waits for the network. Values to set are queued by set() and
// written, in order, between rounds. When the connection is lost (fgfs
// closed it or ended, or no answer came for answer_timeout) the client says
// so once, tries to connect again every reconnect_interval, and carries on
// where it was when it succeeds; values set meanwhile are sent then (the
// newest of each path), and so are the sets written before the loss that no
// answered round was asked after (they may not have reached fgfs). The
// link counts as resumed only once a whole round is answered on the new
// connection: a server that takes connections and then closes them, or
// answers nothing, leaves it lost, however often a connection is made.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "endpoint.h"
#include "net_socket.h"

namespace live {

// One answer for each path, in order, without its line end.
struct Round {
    std::vector<std::string> answers;
    std::uint64_t number = 0;       // 1, 2, ... over the client's life
    std::uint64_t sets_before = 0;  // the last set (by its number) written before this round
};

struct LinkEvent {
    enum class Kind {
        lost,     // the link was up and is lost
        resumed,  // a whole round was answered again after a loss
    };
    Kind kind;
    std::string reason;  // why it was lost ("connection reset"); empty for resumed
};

struct ClientPoll {
    std::optional<Round> round;     // the newest round not taken before, if any
    std::vector<LinkEvent> events;  // what happened to the link since the last poll, in order
    // The link now: up from start() until it is lost, and again from the
    // first whole round after a loss.
    bool connected = false;
};

class PropertyClient {
public:
    struct Options {
        std::chrono::milliseconds connect_timeout{2000};
        std::chrono::milliseconds reconnect_interval{1000};
        std::chrono::milliseconds answer_timeout{5000};
        std::chrono::milliseconds round_interval{0};  // the least time from one round's request to the next
    };

    // Every path must pass property_path_fault (a FeedError otherwise).
    PropertyClient(Endpoint endpoint, std::vector<std::string> paths, Options options);
    PropertyClient(Endpoint endpoint, std::vector<std::string> paths);
    ~PropertyClient();
    PropertyClient(const PropertyClient&) = delete;
    PropertyClient& operator=(const PropertyClient&) = delete;

    // Connects now, and then starts the reader thread; a FeedError
    // "cannot reach FlightGear at HOST:PORT: REASON" if it cannot connect.
    void start();

    // The newest round and what happened to the link; waits for nothing but
    // a lock the reader thread holds only to hand over its results.
    ClientPoll poll();

    // Queues `set PATH VALUE` and returns its number (1, 2, ...): a round
    // whose sets_before is at least that number was asked after it.
    std::uint64_t set(const std::string& path, const std::string& value);

    const Endpoint& endpoint() const { return endpoint_; }

private:
    struct PendingSet {
        std::uint64_t number;
        std::string path;
        std::string value;
    };
    using Clock = std::chrono::steady_clock;
    class Exchange;  // one connection's requests and answers (property_client.cpp)

    Socket connect_socket(std::string& why);  // an open, connected socket, or closed with why
    void run();
    void serve(Socket& socket);               // until the link is lost or the client stops
    void lose(Socket& socket, const std::string& why);  // closed; the link lost, if it was up
    bool sleep_until(Clock::time_point when);  // false when told to stop

    const Endpoint endpoint_;
    const std::vector<std::string> paths_;
    const std::string round_request_;
    const Options options_;
    WinsockUser winsock_;

    std::mutex mutex_;  // guards everything below it
    std::condition_variable wake_;
    bool stop_ = false;
    bool connected_ = false;
    std::optional<Round> newest_;
    std::vector<LinkEvent> events_;
    std::deque<PendingSet> pending_sets_;
    std::uint64_t sets_queued_ = 0;
    Socket first_socket_;  // the connection start() made, for the thread

    std::uint64_t rounds_ = 0;  // the reader thread's own

    std::thread reader_;
};

}  // namespace live
