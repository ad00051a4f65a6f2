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

// Waits up to `time` for the socket to be readable (and writable, when
// `want_write`). Returns {readable, writable}; a socket error counts as
// readable, so that the next recv reports it.
std::pair<bool, bool> wait_socket(SOCKET socket, bool want_write, std::chrono::milliseconds time) {
    fd_set readable, writable, failed;
    FD_ZERO(&readable);
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(socket, &readable);
    FD_SET(socket, &failed);
    if (want_write) FD_SET(socket, &writable);
    timeval timeout = timeval_of(time);
    if (select(0, &readable, want_write ? &writable : nullptr, &failed, &timeout) == SOCKET_ERROR) return {true, false};
    return {FD_ISSET(socket, &readable) || FD_ISSET(socket, &failed), want_write && FD_ISSET(socket, &writable)};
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
        fd_set writable, failed;
        FD_ZERO(&writable);
        FD_ZERO(&failed);
        FD_SET(socket.get(), &writable);
        FD_SET(socket.get(), &failed);
        timeval timeout = timeval_of(kWaitSlice);
        select(0, nullptr, &writable, &failed, &timeout);
        if (FD_ISSET(socket.get(), &failed)) {
            int error = 0;
            int size = sizeof error;
            getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size);
            why = winsock_error_text(error != 0 ? error : WSAECONNREFUSED);
            return {};
        }
        if (FD_ISSET(socket.get(), &writable)) break;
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

void PropertyClient::serve(Socket& socket) {
    std::string output;  // written in order: sets, then each round's gets
    std::string input;   // bytes read that do not yet make a whole line
    std::vector<std::string> answers;
    std::vector<PendingSet> unconfirmed;  // sets no answered round was asked after
    bool asked = false;                   // a round is out and not yet answered in full
    Clock::time_point asked_at{};
    std::uint64_t sets_written = 0;
    std::uint64_t round_sets = 0;  // sets_written when the round was asked

    // A lost link takes the sets it may not have delivered back to the queue
    // (the newest of each path), for the next connection.
    const auto lost = [&](const std::string& why) {
        {
            std::lock_guard lock(mutex_);
            for (auto pending = unconfirmed.rbegin(); pending != unconfirmed.rend(); ++pending) {
                const bool newer_queued = std::any_of(pending_sets_.begin(), pending_sets_.end(),
                                                      [&](const PendingSet& queued) { return queued.path == pending->path; });
                if (!newer_queued) pending_sets_.push_front(*pending);
            }
        }
        lose(socket, why);
    };

    while (true) {
        const Clock::time_point now = Clock::now();
        {
            std::lock_guard lock(mutex_);
            if (stop_) {
                socket.close();
                return;
            }
            for (PendingSet& pending : pending_sets_) {
                output += "set " + pending.path + " " + pending.value + "\r\n";
                sets_written = pending.number;
                unconfirmed.push_back(std::move(pending));
            }
            pending_sets_.clear();
        }
        if (!asked && !paths_.empty() && now - asked_at >= options_.round_interval) {
            output += round_request_;
            asked = true;
            asked_at = now;
            round_sets = sets_written;
            answers.clear();
        }
        if (asked && now - asked_at > options_.answer_timeout)
            return lost("no answer for " + std::to_string(options_.answer_timeout.count()) + " ms");

        const auto [readable, writable] = wait_socket(socket.get(), !output.empty(), kWaitSlice);
        if (writable) {
            const int sent = send(socket.get(), output.data(), static_cast<int>(output.size()), 0);
            if (sent == SOCKET_ERROR) {
                if (WSAGetLastError() != WSAEWOULDBLOCK) return lost(winsock_error_text(WSAGetLastError()));
            } else {
                output.erase(0, static_cast<std::size_t>(sent));
            }
        }
        if (!readable) continue;

        char buffer[4096];
        const int received = recv(socket.get(), buffer, sizeof buffer, 0);
        if (received == 0) return lost("FlightGear closed the connection");
        if (received == SOCKET_ERROR) {
            if (WSAGetLastError() == WSAEWOULDBLOCK) continue;
            return lost(winsock_error_text(WSAGetLastError()));
        }
        input.append(buffer, static_cast<std::size_t>(received));
        std::size_t line_end;
        while ((line_end = input.find('\n')) != std::string::npos) {
            std::string line = input.substr(0, line_end);
            input.erase(0, line_end + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!asked) continue;  // nothing was asked: not an answer
            answers.push_back(std::move(line));
            if (answers.size() < paths_.size()) continue;
            asked = false;
            std::erase_if(unconfirmed, [&](const PendingSet& pending) { return pending.number <= round_sets; });
            std::lock_guard lock(mutex_);
            newest_ = Round{std::move(answers), ++rounds_, round_sets};
            answers = {};
            if (!connected_) {
                connected_ = true;
                events_.push_back({LinkEvent::Kind::resumed, {}});
            }
        }
    }
}

}  // namespace live
