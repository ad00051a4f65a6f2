// A stand-in for FlightGear's property server, on a free loopback port, for
// the faults FlightGear cannot be made to show on demand: a connection
// reset, a server that stops answering, one that drops every client, a
// delayed answer. It speaks the same line protocol: `data` (ignored),
// `get PATH` answers the value it holds for PATH or an empty line, `set PATH
// VALUE` stores the value and answers nothing.
#pragma once

#include <winsock2.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

class StandInServer {
public:
    StandInServer();   // listening at once
    ~StandInServer();
    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;

    std::uint16_t port() const { return port_; }
    std::string endpoint() const { return "127.0.0.1:" + std::to_string(port_); }

    // The value a `get` answers for a path (an empty line for one not set).
    void set_property(const std::string& path, const std::string& text);
    void erase_property(const std::string& path);
    std::string property(const std::string& path);

    // Each line every client sent, in order, without its line end.
    std::vector<std::string> lines_received();
    int connections_accepted();

    // Closes every client's connection in order (the client reads its end).
    void close_clients();
    // Resets every client's connection (the client's next read fails).
    void reset_clients();
    // Stops listening (a connection is refused) or listens again, same port.
    void stop_listening();
    void listen_again();
    // Reads requests but answers nothing, or answers again.
    void set_silent(bool silent);
    // Answers each request this long after it came, with the values it
    // held when it came.
    void set_answer_delay(std::chrono::milliseconds delay);
    // Closes each connection as soon as it is accepted.
    void set_refuse_service(bool refuse);
    // Answers the first `get` of each connection with the start of its line
    // only, then closes the connection.
    void set_cut_mid_line(bool cut);
    // Reads nothing while deaf: what clients send waits unread (and is lost
    // when the connection is reset meanwhile). Returns once it reads no more.
    void set_deaf(bool deaf);
    // When each connection was accepted, in order.
    std::vector<std::chrono::steady_clock::time_point> accept_times();

private:
    struct Client {
        SOCKET socket;
        std::string input;
        std::vector<std::pair<std::chrono::steady_clock::time_point, std::string>> replies;
        bool close_after_replies = false;
    };

    void open_listener();
    void run();
    void handle_line(Client& client, const std::string& line);

    WSADATA wsa_{};
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;  // guards everything below
    SOCKET listener_ = INVALID_SOCKET;
    std::vector<Client> clients_;
    std::map<std::string, std::string> properties_;
    std::vector<std::string> lines_;
    int accepted_ = 0;
    std::vector<std::chrono::steady_clock::time_point> accept_times_;
    bool cut_mid_line_ = false;
    bool silent_ = false;
    bool deaf_ = false;  // reads nothing (reset_clients)
    bool refuse_service_ = false;
    std::chrono::milliseconds delay_{0};
    std::thread thread_;
};

}  // namespace test_support
