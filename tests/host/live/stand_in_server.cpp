/*
 * Runs a loopback TCP server on a background thread that speaks a line protocol over a
 * path-to-text map, and lets the test thread switch on faults while it runs. The constructor
 * starts Winsock, opens the listener and then starts run(). run() polls with a 5 ms select,
 * accepts connections and splits received bytes into lines for handle_line. handle_line records
 * each line and queues timed replies, and run() sends the replies that are due on each pass. Every
 * setter takes mutex_, and run() reads the flags again on each pass, so a change takes effect
 * within one round.
 */
#include "stand_in_server.h"

#include <stdexcept>

namespace test_support {

namespace {

// A linger that is on with a zero timeout makes closesocket drop any unsent data and send a reset
// instead of an orderly end.
void close_abortively(SOCKET socket) {
    linger hard{1, 0};  // on, no time: closesocket sends a reset
    setsockopt(socket, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&hard), sizeof hard);
    closesocket(socket);
}

}  // namespace

// Winsock must be started before socket(), and the listener must exist with port_ known before
// run() selects on it or a caller reads port().
StandInServer::StandInServer() {
    WSAStartup(MAKEWORD(2, 2), &wsa_);
    open_listener();
    thread_ = std::thread([this] { run(); });
}

// Joining first means run() no longer touches clients_ or listener_, so they are closed here
// without the lock.
StandInServer::~StandInServer() {
    stop_ = true;
    thread_.join();
    for (Client& client : clients_) closesocket(client.socket);
    if (listener_ != INVALID_SOCKET) closesocket(listener_);
    WSACleanup();
}

// Used by the constructor and by listen_again; on the second call port_ still holds the port first
// bound, so the listener comes back on the same port.
void StandInServer::open_listener() {
    SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    const BOOL reuse = TRUE;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&reuse), sizeof reuse);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port_);  // 0 the first time: any free port
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == SOCKET_ERROR ||
        listen(listener, 8) == SOCKET_ERROR)
        throw std::runtime_error("stand-in server: cannot listen: error " + std::to_string(WSAGetLastError()));
    // Binding port 0 lets the system choose a free port; getsockname reads that number back so
    // endpoint() and a later listen_again use it.
    int size = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    // run() reads listener_ under this lock, so it sees either no listener or a finished one.
    std::lock_guard lock(mutex_);
    listener_ = listener;
}

void StandInServer::set_property(const std::string& path, const std::string& text) {
    std::lock_guard lock(mutex_);
    properties_[path] = text;
}

void StandInServer::erase_property(const std::string& path) {
    std::lock_guard lock(mutex_);
    properties_.erase(path);
}

// Returns an empty string both for a path never set and for one set to "", as a get answers both
// with an empty line.
std::string StandInServer::property(const std::string& path) {
    std::lock_guard lock(mutex_);
    const auto found = properties_.find(path);
    return found == properties_.end() ? std::string() : found->second;
}

// Returns a copy, so the caller can inspect it while run() keeps appending.
std::vector<std::string> StandInServer::lines_received() {
    std::lock_guard lock(mutex_);
    return lines_;
}

int StandInServer::connections_accepted() {
    std::lock_guard lock(mutex_);
    return accepted_;
}

// closesocket here gives the client an orderly end of stream; clearing the list keeps run() from
// selecting on closed handles.
void StandInServer::close_clients() {
    std::lock_guard lock(mutex_);
    for (Client& client : clients_) closesocket(client.socket);
    clients_.clear();
}

void StandInServer::reset_clients() {
    // Stop reading, so that the client's next request lies unread when the
    // socket closes: then the system resets the connection, as it does when
    // fgfs ends while a client's request waits.
    {
        std::lock_guard lock(mutex_);
        deaf_ = true;
    }
    // 200 ms is far more than one 5 ms select round, so run() has stopped reading, and it leaves
    // time for a waiting request to arrive unread.
    Sleep(200);
    std::lock_guard lock(mutex_);
    for (Client& client : clients_) close_abortively(client.socket);
    clients_.clear();
    // deaf_ ends false whatever it was before, so an earlier set_deaf(true) is undone.
    deaf_ = false;
}

// Once listener_ is INVALID_SOCKET, run() neither selects nor accepts on it, and connections to
// the port are refused.
void StandInServer::stop_listening() {
    std::lock_guard lock(mutex_);
    closesocket(listener_);
    listener_ = INVALID_SOCKET;
}

void StandInServer::listen_again() { open_listener(); }

void StandInServer::set_silent(bool silent) {
    std::lock_guard lock(mutex_);
    silent_ = silent;
}

void StandInServer::set_answer_delay(std::chrono::milliseconds delay) {
    std::lock_guard lock(mutex_);
    delay_ = delay;
}

void StandInServer::set_refuse_service(bool refuse) {
    std::lock_guard lock(mutex_);
    refuse_service_ = refuse;
}

void StandInServer::set_cut_mid_line(bool cut) {
    std::lock_guard lock(mutex_);
    cut_mid_line_ = cut;
}

void StandInServer::set_deaf(bool deaf) {
    {
        std::lock_guard lock(mutex_);
        deaf_ = deaf;
    }
    // The server may be waiting on its clients' sockets right now: once that
    // wait is over (5 ms at most) it reads no more.
    Sleep(50);
}

std::vector<std::chrono::steady_clock::time_point> StandInServer::accept_times() {
    std::lock_guard lock(mutex_);
    return accept_times_;
}

// Called only from run() with mutex_ held, so it reads properties_ and the flags without locking;
// after a cut, later lines are recorded but never answered.
void StandInServer::handle_line(Client& client, const std::string& line) {
    lines_.push_back(line);
    if (client.close_after_replies) return;
    if (line.rfind("get ", 0) == 0 && cut_mid_line_) {
        // The "25" reply has no line end and is due at once; the connection closes when the reply
        // queue empties.
        client.replies.push_back({std::chrono::steady_clock::now(), "25"});
        client.close_after_replies = true;
    } else if (line.rfind("get ", 0) == 0) {
        // substr(4) strips "get "; the value is looked up now, so a delayed reply carries the
        // value held when the request came, due at now plus delay_.
        const auto found = properties_.find(line.substr(4));
        if (!silent_)
            client.replies.push_back({std::chrono::steady_clock::now() + delay_,
                                      (found == properties_.end() ? std::string() : found->second) + "\r\n"});
    } else if (line.rfind("set ", 0) == 0) {
        // For "set a/b 42" the blank is at index 7, so the path is "a/b" and the value is "42"; a
        // value may hold further blanks. A set with no second blank stores nothing, and lines such
        // as `data` are only recorded.
        const std::size_t blank = line.find(' ', 4);
        if (blank != std::string::npos) properties_[line.substr(4, blank - 4)] = line.substr(blank + 1);
    }
}

// Each pass builds the read set under the lock, releases the lock during select so setters are not
// blocked, then locks again to do the work.
void StandInServer::run() {
    while (!stop_) {
        fd_set readable;
        FD_ZERO(&readable);
        {
            std::lock_guard lock(mutex_);
            // While deaf_ is set neither the listener nor any client is watched, so pending
            // connections and requests wait unaccepted and unread.
            if (listener_ != INVALID_SOCKET && !deaf_) FD_SET(listener_, &readable);
            if (!deaf_)
                for (Client& client : clients_) FD_SET(client.socket, &readable);
        }
        timeval timeout{0, 5000};
        // With nothing to wait on, the loop sleeps the same 5 ms instead of calling select.
        if (readable.fd_count == 0) {
            Sleep(5);
            continue;
        }
        // Winsock ignores the first argument; select leaves in the set only the ready sockets and
        // empties it on timeout.
        select(0, &readable, nullptr, nullptr, &timeout);

        std::lock_guard lock(mutex_);
        // listener_ is read again under the lock because stop_listening may have closed it during
        // the wait.
        if (listener_ != INVALID_SOCKET && FD_ISSET(listener_, &readable)) {
            const SOCKET accepted = accept(listener_, nullptr, nullptr);
            if (accepted != INVALID_SOCKET) {
                ++accepted_;
                accept_times_.push_back(std::chrono::steady_clock::now());
                // A refused connection still counts in accepted_ and accept_times_.
                if (refuse_service_) {
                    closesocket(accepted);
                } else {
                    clients_.push_back({accepted, {}, {}, false});
                }
            }
        }
        // Every client goes through the reply step, readable or not, so delayed replies go out
        // even when nothing new arrives.
        for (auto client = clients_.begin(); client != clients_.end();) {
            bool gone = false;
            if (FD_ISSET(client->socket, &readable)) {
                char buffer[4096];
                const int received = recv(client->socket, buffer, sizeof buffer, 0);
                // Zero is an orderly close by the peer and a negative value is an error; either
                // one drops the client.
                if (received <= 0) {
                    gone = true;
                } else {
                    client->input.append(buffer, static_cast<std::size_t>(received));
                    std::size_t end;
                    // Bytes after the last '\n' stay in input until a later recv completes the
                    // line; for example, "get a\r\nse" handles "get a" and keeps "se".
                    while ((end = client->input.find('\n')) != std::string::npos) {
                        std::string line = client->input.substr(0, end);
                        client->input.erase(0, end + 1);
                        if (!line.empty() && line.back() == '\r') line.pop_back();
                        handle_line(*client, line);
                    }
                }
            }
            // Replies that are due, in order.
            const auto now = std::chrono::steady_clock::now();
            std::string due;
            std::size_t ready = 0;
            // Stops at the first reply not yet due, so later replies wait behind it and the order
            // of answers is kept.
            while (ready < client->replies.size() && client->replies[ready].first <= now)
                due += client->replies[ready++].second;
            client->replies.erase(client->replies.begin(), client->replies.begin() + static_cast<long>(ready));
            // All the due replies go out in one send.
            if (!due.empty() && send(client->socket, due.data(), static_cast<int>(due.size()), 0) == SOCKET_ERROR)
                gone = true;
            // After a cut, the client is dropped once the partial reply has been sent.
            if (client->close_after_replies && client->replies.empty()) gone = true;
            if (gone) {
                closesocket(client->socket);
                client = clients_.erase(client);
            } else {
                ++client;
            }
        }
    }
}

}  // namespace test_support
