#include "property_client.h"

#include <ws2tcpip.h>

#include <algorithm>

#include "feed_error.h"
#include "property_path.h"

namespace live {

namespace {

// How long the reader thread waits on the socket at a time: it looks at the
// queue of values to set and at the stop request this often.
constexpr std::chrono::milliseconds kWaitSlice{10};

std::string round_request(const std::vector<std::string>& paths) {
    std::string request;
    for (const std::string& path : paths) request += "get " + path + "\r\n";
    return request;
}

const std::vector<std::string>& checked(const std::vector<std::string>& paths) {
    for (const std::string& path : paths)
        if (std::string fault = property_path_fault(path); !fault.empty())
            throw FeedError("'" + path + "' is not a property path: " + fault);
    return paths;
}

timeval timeval_of(std::chrono::milliseconds time) {
    timeval value;
    value.tv_sec = static_cast<long>(time.count() / 1000);
    value.tv_usec = static_cast<long>(time.count() % 1000 * 1000);
    return value;
}

struct SocketState {
    bool readable = false;
    bool writable = false;
    bool failed = false;  // the socket has an error (or select failed): the next call on it tells which
};

// Waits up to `time` for the socket to be readable (when `want_read`),
// writable (when `want_write`), or to fail.
SocketState wait_socket(SOCKET socket, bool want_read, bool want_write, std::chrono::milliseconds time) {
    fd_set readable, writable, failed;
    FD_ZERO(&readable);
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    if (want_read) FD_SET(socket, &readable);
    if (want_write) FD_SET(socket, &writable);
    FD_SET(socket, &failed);
    timeval timeout = timeval_of(time);
    if (select(0, want_read ? &readable : nullptr, want_write ? &writable : nullptr, &failed, &timeout) == SOCKET_ERROR)
        return {.failed = true};
    return {want_read && FD_ISSET(socket, &readable), want_write && FD_ISSET(socket, &writable),
            FD_ISSET(socket, &failed) != 0};
}

}  // namespace

PropertyClient::PropertyClient(Endpoint endpoint, std::vector<std::string> paths, Options options)
    : endpoint_(std::move(endpoint)),
      paths_(checked(paths)),
      round_request_(round_request(paths_)),
      options_(options) {}

PropertyClient::PropertyClient(Endpoint endpoint, std::vector<std::string> paths)
    : PropertyClient(std::move(endpoint), std::move(paths), Options{}) {}

PropertyClient::~PropertyClient() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (reader_.joinable()) reader_.join();
}

void PropertyClient::start() {
    std::string why;
    Socket socket = connect_socket(why);
    if (!socket.is_open()) throw FeedError("cannot reach FlightGear at " + endpoint_.text() + ": " + why);
    {
        std::lock_guard lock(mutex_);
        first_socket_ = std::move(socket);
        connected_ = true;
    }
    reader_ = std::thread([this] { run(); });
}

ClientPoll PropertyClient::poll() {
    std::lock_guard lock(mutex_);
    ClientPoll result;
    result.round = std::move(newest_);
    newest_.reset();
    result.events = std::move(events_);
    events_.clear();
    result.connected = connected_;
    return result;
}

std::uint64_t PropertyClient::set(const std::string& path, const std::string& value) {
    if (std::string fault = property_path_fault(path); !fault.empty())
        throw FeedError("'" + path + "' is not a property path: " + fault);
    if (value.empty() || value.find_first_of("\r\n") != std::string::npos)
        throw FeedError("cannot set " + path + " to '" + value + "': not one line of text");
    std::lock_guard lock(mutex_);
    // While the link is down only the newest value of a path waits.
    if (!connected_)
        std::erase_if(pending_sets_, [&](const PendingSet& pending) { return pending.path == path; });
    pending_sets_.push_back({++sets_queued_, path, value});
    return sets_queued_;
}

Socket PropertyClient::connect_socket(std::string& why) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(endpoint_.port);
    if (const int error = getaddrinfo(endpoint_.host.c_str(), port.c_str(), &hints, &found); error != 0) {
        why = winsock_error_text(error);
        return {};
    }
    Socket socket(::socket(found->ai_family, found->ai_socktype, found->ai_protocol));
    if (!socket.is_open()) {
        why = winsock_error_text(WSAGetLastError());
        freeaddrinfo(found);
        return {};
    }
    u_long non_blocking = 1;
    ioctlsocket(socket.get(), FIONBIO, &non_blocking);
    const BOOL no_delay = TRUE;  // each request is one write: send it at once
    setsockopt(socket.get(), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&no_delay), sizeof no_delay);

    const int result = ::connect(socket.get(), found->ai_addr, static_cast<int>(found->ai_addrlen));
    freeaddrinfo(found);
    if (result == SOCKET_ERROR && WSAGetLastError() != WSAEWOULDBLOCK) {
        why = winsock_error_text(WSAGetLastError());
        return {};
    }
    // Wait for the connection in short slices, so that a stop is not held
    // up for the whole connect timeout.
    const Clock::time_point deadline = Clock::now() + options_.connect_timeout;
    while (result == SOCKET_ERROR) {
        const SocketState state = wait_socket(socket.get(), false, true, kWaitSlice);
        if (state.failed) {
            int error = 0;
            int size = sizeof error;
            getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size);
            why = winsock_error_text(error != 0 ? error : WSAECONNREFUSED);
            return {};
        }
        if (state.writable) break;
        if (Clock::now() >= deadline) {
            why = "no connection within " + std::to_string(options_.connect_timeout.count()) + " ms";
            return {};
        }
        {
            std::lock_guard lock(mutex_);
            if (stop_) {
                why = "stopped";
                return {};
            }
        }
    }
    // Bare values from now on. The line is short: a new socket takes it whole.
    static constexpr char kDataMode[] = "data\r\n";
    if (send(socket.get(), kDataMode, sizeof kDataMode - 1, 0) != static_cast<int>(sizeof kDataMode - 1)) {
        why = winsock_error_text(WSAGetLastError());
        return {};
    }
    return socket;
}

void PropertyClient::run() {
    Socket socket;
    {
        std::lock_guard lock(mutex_);
        socket = std::move(first_socket_);
    }
    while (true) {
        serve(socket);  // until the link is lost or the client stops
        // Once every reconnect_interval, until fgfs answers or the client stops.
        do {
            if (!sleep_until(Clock::now() + options_.reconnect_interval)) return;
            std::string why;
            socket = connect_socket(why);
        } while (!socket.is_open());
    }
}

bool PropertyClient::sleep_until(Clock::time_point when) {
    std::unique_lock lock(mutex_);
    wake_.wait_until(lock, when, [this] { return stop_; });
    return !stop_;
}

void PropertyClient::lose(Socket& socket, const std::string& why) {
    socket.close();
    std::lock_guard lock(mutex_);
    if (!connected_) return;  // not resumed since it was lost: nothing new to tell
    connected_ = false;
    events_.push_back({LinkEvent::Kind::lost, why});
}

// One connection's traffic, in three steps that serve() runs in turn: write
// (the queued sets, then the round's gets), ask (a new round when none is
// out), read (the answers as they come). Each step returns why the link is
// lost, or nothing.
class PropertyClient::Exchange {
public:
    Exchange(PropertyClient& client, Socket& socket) : client_(client), socket_(socket) {}

    // Takes the queued sets into the output; false when the client stops.
    bool take_sets() {
        std::lock_guard lock(client_.mutex_);
        if (client_.stop_) return false;
        for (PendingSet& pending : client_.pending_sets_) {
            output_ += "set " + pending.path + " " + pending.value + "\r\n";
            sets_written_ = pending.number;
            unconfirmed_.push_back(std::move(pending));
        }
        client_.pending_sets_.clear();
        return true;
    }

    // Asks for a round when none is out and round_interval has passed since
    // the last; the link is lost when the round out waits too long.
    std::optional<std::string> ask(Clock::time_point now) {
        const Options& options = client_.options_;
        if (!asked_ && !client_.paths_.empty() && now - asked_at_ >= options.round_interval) {
            output_ += client_.round_request_;
            asked_ = true;
            asked_at_ = now;
            round_sets_ = sets_written_;
            answers_.clear();
        }
        if (asked_ && now - asked_at_ > options.answer_timeout)
            return "no answer for " + std::to_string(options.answer_timeout.count()) + " ms";
        return std::nullopt;
    }

    // Waits a slice for the socket, sends what it takes of the output and
    // reads what came.
    std::optional<std::string> write_and_read() {
        const SocketState state = wait_socket(socket_.get(), true, !output_.empty(), kWaitSlice);
        if (state.writable)
            if (auto lost = write()) return lost;
        if (!state.readable && !state.failed) return std::nullopt;
        return read();
    }

    // A lost link takes the sets it may not have delivered back to the
    // queue (the newest of each path), for the next connection.
    void give_back_unconfirmed() {
        std::lock_guard lock(client_.mutex_);
        auto& queue = client_.pending_sets_;
        for (auto pending = unconfirmed_.rbegin(); pending != unconfirmed_.rend(); ++pending) {
            const bool newer_queued =
                std::any_of(queue.begin(), queue.end(), [&](const PendingSet& queued) { return queued.path == pending->path; });
            if (!newer_queued) queue.push_front(*pending);
        }
    }

private:
    std::optional<std::string> write() {
        const int sent = send(socket_.get(), output_.data(), static_cast<int>(output_.size()), 0);
        if (sent != SOCKET_ERROR) {
            output_.erase(0, static_cast<std::size_t>(sent));
        } else if (WSAGetLastError() != WSAEWOULDBLOCK) {
            return winsock_error_text(WSAGetLastError());
        }
        return std::nullopt;
    }

    std::optional<std::string> read() {
        char buffer[4096];
        const int received = recv(socket_.get(), buffer, sizeof buffer, 0);
        if (received == 0) return "FlightGear closed the connection";
        if (received == SOCKET_ERROR) {
            if (WSAGetLastError() == WSAEWOULDBLOCK) return std::nullopt;
            return winsock_error_text(WSAGetLastError());
        }
        input_.append(buffer, static_cast<std::size_t>(received));
        std::size_t line_end;
        while ((line_end = input_.find('\n')) != std::string::npos) {
            std::string line = input_.substr(0, line_end);
            input_.erase(0, line_end + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (asked_) take_answer(std::move(line));  // nothing was asked: not an answer
        }
        return std::nullopt;
    }

    // One answer of the round out; the last hands the round to the caller.
    void take_answer(std::string line) {
        answers_.push_back(std::move(line));
        if (answers_.size() < client_.paths_.size()) return;
        asked_ = false;
        std::erase_if(unconfirmed_, [&](const PendingSet& pending) { return pending.number <= round_sets_; });
        std::lock_guard lock(client_.mutex_);
        client_.newest_ = Round{std::move(answers_), ++client_.rounds_, round_sets_};
        answers_ = {};
        if (!client_.connected_) {
            client_.connected_ = true;
            client_.events_.push_back({LinkEvent::Kind::resumed, {}});
        }
    }

    PropertyClient& client_;
    Socket& socket_;
    std::string output_;  // written in order: sets, then each round's gets
    std::string input_;   // bytes read that do not yet make a whole line
    std::vector<std::string> answers_;
    std::vector<PendingSet> unconfirmed_;  // sets no answered round was asked after
    bool asked_ = false;                   // a round is out and not yet answered in full
    Clock::time_point asked_at_{};
    std::uint64_t sets_written_ = 0;
    std::uint64_t round_sets_ = 0;  // sets_written_ when the round was asked
};

void PropertyClient::serve(Socket& socket) {
    Exchange exchange(*this, socket);
    while (true) {
        const Clock::time_point now = Clock::now();
        if (!exchange.take_sets()) {
            socket.close();
            return;
        }
        std::optional<std::string> lost = exchange.ask(now);
        if (!lost) lost = exchange.write_and_read();
        if (lost) {
            exchange.give_back_unconfirmed();
            lose(socket, *lost);
            return;
        }
    }
}

}  // namespace live
