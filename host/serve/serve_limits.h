// What the panel server lets a client have, and how long it waits for one.
// A client past a limit is refused (an HTTP status, or the connection
// closed) and the others are served as before.
#pragma once

#include <chrono>
#include <cstddef>

namespace host {

// A request's line and headers together; a browser's are under 2 KiB.
constexpr std::size_t kRequestHeadLimit = 8 * 1024;
// What a connection may have sent ahead of what was read: a request head
// and a little more.
constexpr std::size_t kConnectionBufferLimit = 16 * 1024;
// A message a browser sends on the panel's WebSocket ("down 120 45").
constexpr std::size_t kClientMessageLimit = 256;
// Open connections of any kind, those of browsers showing the panel among them.
constexpr int kConnectionLimit = 128;
// Browsers showing the panel at once.
constexpr int kPanelClientLimit = 64;
// A request must arrive whole within this time after the connection opens
// or the last answer was sent.
constexpr std::chrono::seconds kRequestTimeout{10};
// The WebSocket's opening handshake, and the silence after which the
// server pings a browser and, when no answer comes, drops it.
constexpr std::chrono::seconds kHandshakeTimeout{10};
constexpr std::chrono::seconds kIdleTimeout{30};
// Updates kept for a browser while a message to it is on its way (a late
// tick sends two or three at once); past them it is sent the whole panel.
constexpr std::size_t kWaitingUpdateLimit = 4;

}  // namespace host
