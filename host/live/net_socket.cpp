/*
 * Ties Winsock's start-up and cleanup to the lifetime of a WinsockUser. Gives Socket a move-only
 * handle that closes itself. Turns error codes into short words for error messages.
 */
#include "net_socket.h"

#include "feed_error.h"

namespace live {

WinsockUser::WinsockUser() {
    WSADATA data;
    // WSAStartup returns its error code directly rather than through WSAGetLastError.
    if (const int error = WSAStartup(MAKEWORD(2, 2), &data); error != 0)
        throw FeedError("cannot start Winsock: " + winsock_error_text(error));
}

WinsockUser::~WinsockUser() { WSACleanup(); }

Socket& Socket::operator=(Socket&& other) noexcept {
    // Without this guard, a self-move would close the handle it is about to keep.
    if (this != &other) {
        close();
        handle_ = other.handle_;
        other.handle_ = INVALID_SOCKET;
    }
    return *this;
}

void Socket::close() {
    if (handle_ != INVALID_SOCKET) closesocket(handle_);
    // Resetting the handle makes a second close, or the destructor after close(), do nothing.
    handle_ = INVALID_SOCKET;
}

std::string winsock_error_text(int code) {
    switch (code) {
        case WSAECONNREFUSED: return "connection refused";
        case WSAECONNRESET: return "connection reset";
        case WSAECONNABORTED: return "connection aborted";
        case WSAETIMEDOUT: return "timed out";
        case WSAEHOSTUNREACH: return "host unreachable";
        case WSAENETUNREACH: return "network unreachable";
        case WSAEADDRNOTAVAIL: return "address not available";
        case WSAHOST_NOT_FOUND: return "host not found";
        case WSANO_DATA: return "host has no address";
        case WSATRY_AGAIN: return "host name lookup failed for now";
        case WSAESHUTDOWN: return "connection shut down";
        case WSAENOTCONN: return "not connected";
        // A code not listed keeps its number, for example "Winsock error 10013".
        default: return "Winsock error " + std::to_string(code);
    }
}

}  // namespace live
