// The little of Winsock the live feed uses: its start-up, a socket that
// closes itself, and error codes as words.
#pragma once

#include <winsock2.h>

#include <string>

namespace live {

// Winsock is usable while one of these lives (WSAStartup / WSACleanup).
class WinsockUser {
public:
    WinsockUser();
    ~WinsockUser();
    WinsockUser(const WinsockUser&) = delete;
    WinsockUser& operator=(const WinsockUser&) = delete;
};

// A socket that is closed when it goes.
class Socket {
public:
    Socket() = default;
    explicit Socket(SOCKET handle) : handle_(handle) {}
    ~Socket() { close(); }
    Socket(Socket&& other) noexcept : handle_(other.handle_) { other.handle_ = INVALID_SOCKET; }
    Socket& operator=(Socket&& other) noexcept;
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    SOCKET get() const { return handle_; }
    bool is_open() const { return handle_ != INVALID_SOCKET; }
    void close();

private:
    SOCKET handle_ = INVALID_SOCKET;
};

// "connection refused" and the like for a Winsock error code.
std::string winsock_error_text(int code);

}  // namespace live
