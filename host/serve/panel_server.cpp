#include "panel_server.h"

// Boost's headers, compiled here alone: Asio for the sockets and timers,
// Beast for HTTP and the WebSocket. GCC 12 sees array bounds passed in
// Beast's inflate tables, code this server never runs (it offers no
// compression); its warning is kept out of our build's.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#pragma GCC diagnostic pop

#include <deque>
#include <memory>
#include <optional>
#include <unordered_set>

#include "flight.h"
#include "help_texts.h"
#include "host_error.h"
#include "interruption.h"
#include "live_session.h"
#include "feed_lines.h"
#include "page_files.h"
#include "panel_broadcast.h"
#include "panel_messages.h"
#include "panel_pointer.h"
#include "serve_limits.h"
#include "system_error.h"
#include "value_lines.h"

namespace host {

namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;
using boost::system::error_code;
using Request = http::request<http::empty_body>;
using Response = http::response<http::string_body>;

constexpr const char* kServerName = "panelhost";
constexpr const char* kPanelPath = "/panel";
constexpr std::size_t kFeedColumns = 60;

// The page may load only its own script and style and talk only to its own
// server; no other site may show it in a frame.
constexpr const char* kContentSecurity =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' data:; connect-src 'self'; "
    "frame-ancestors 'none'; base-uri 'none'; form-action 'none'";

bool is_http_error(const error_code& error) {
    return error.category() == http::make_error_code(http::error::bad_target).category();
}

// The path of a request target, without its query.
std::string_view target_path(beast::string_view target) {
    const std::string_view whole(target.data(), target.size());
    return whole.substr(0, whole.find('?'));
}

// Counts a server's open connections: one token per connection, given back
// when the connection is gone.
class ConnectionToken {
public:
    explicit ConnectionToken(std::shared_ptr<int> count) : count_(std::move(count)) { ++*count_; }
    ConnectionToken(ConnectionToken&& other) noexcept = default;
    ConnectionToken(const ConnectionToken&) = delete;
    ConnectionToken& operator=(const ConnectionToken&) = delete;
    ~ConnectionToken() {
        if (count_) --*count_;
    }

private:
    std::shared_ptr<int> count_;
};

class PanelServer;

// A browser showing the panel, on the WebSocket.
class PanelClient : public std::enable_shared_from_this<PanelClient> {
public:
    PanelClient(beast::tcp_stream stream, PanelServer& server, ConnectionToken token, const PanelLayout& layout)
        : socket_(std::move(stream)), server_(server), token_(std::move(token)), pointer_(layout) {}

    void start(Request request);
    // A new update for the browsers: sent now when this one has everything
    // before it and nothing on its way; else it is sent the whole panel
    // once its message is gone.
    void offer(const std::shared_ptr<const std::string>& update);
    PanelPointer& pointer() { return pointer_; }
    void close();

private:
    void read();
    void take(const std::string& text);
    void send_next();
    void write(std::shared_ptr<const std::string> message);

    websocket::stream<beast::tcp_stream> socket_;
    PanelServer& server_;
    ConnectionToken token_;
    PanelPointer pointer_;
    beast::flat_buffer incoming_;
    std::shared_ptr<const std::string> outgoing_;  // kept until written
    std::optional<std::string> hover_;             // the newest hover answer not yet sent
    bool open_ = false;
    // Updates offered while a message was on its way, sent in turn.
    std::deque<std::shared_ptr<const std::string>> waiting_;
    bool writing_ = false;
    bool behind_ = true;  // sent the whole panel next
};

// A connection's requests, read one after the other and answered, until
// one asks for the panel's WebSocket.
class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
public:
    HttpConnection(tcp::socket socket, PanelServer& server, ConnectionToken token)
        : stream_(std::move(socket)), server_(server), token_(std::move(token)), buffer_(kConnectionBufferLimit) {}

    void start() { read(); }

private:
    void read();
    void on_request(const error_code& error);
    // Answers with `status` and closes the connection.
    void refuse(http::status status, const std::string& why);
    void send(Response response, bool keep_open);

    beast::tcp_stream stream_;
    PanelServer& server_;
    ConnectionToken token_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::empty_body>> parser_;
    Response response_;
};

class PanelServer {
public:
    PanelServer(Flight& flight, const ServeOptions& options);
    void run();

    int panel_clients() const { return static_cast<int>(clients_.size()); }
    bool stopping() const { return stopping_; }
    std::shared_ptr<const std::string> whole() { return broadcast_->whole(); }
    void add(const std::shared_ptr<PanelClient>& client) { clients_.insert(client); }
    void remove(const std::shared_ptr<PanelClient>& client) { clients_.erase(client); }
    void open_panel(beast::tcp_stream stream, Request request, ConnectionToken token) {
        std::make_shared<PanelClient>(std::move(stream), *this, std::move(token), flight_.layout())
            ->start(std::move(request));
    }

private:
    void listen();
    void accept();
    void schedule_tick();
    void tick();
    // The last cycle's picture offered to every browser.
    void publish();
    void stop();
    std::vector<std::string> lines();

    Flight& flight_;
    ServeOptions options_;
    net::io_context io_;
    tcp::acceptor acceptor_{io_};
    net::steady_timer tick_timer_{io_};
    net::steady_timer close_timer_{io_};
    net::steady_timer accept_timer_{io_};
    std::optional<PanelBroadcast> broadcast_;
    std::unordered_set<std::shared_ptr<PanelClient>> clients_;
    std::shared_ptr<int> connections_ = std::make_shared<int>(0);
    std::string url_;
    bool stopping_ = false;
};

Response plain_response(http::status status, unsigned version, const std::string& text) {
    Response response{status, version};
    response.set(http::field::content_type, "text/plain; charset=utf-8");
    response.body() = text + "\n";
    return response;
}

// What is wrong with a request's Host headers, or nothing: HTTP/1.1 asks
// for one in every request, and no request may carry two (the Origin of a
// WebSocket's request is checked against the one Host).
std::optional<std::string> host_problem(const Request& request) {
    const std::size_t hosts = request.count(http::field::host);
    if (hosts > 1) return "400 bad request: more than one Host header";
    if (hosts == 0 && request.version() >= 11) return "400 bad request: no Host header";
    return std::nullopt;
}

// The answer to a request that does not open the panel's WebSocket.
Response answer(const Request& request) {
    if (request.method() != http::verb::get && request.method() != http::verb::head) {
        Response response = plain_response(http::status::method_not_allowed, request.version(),
                                           "405 method not allowed: this server only answers GET and HEAD");
        response.set(http::field::allow, "GET, HEAD");
        return response;
    }
    const std::string_view path = target_path(request.target());
    if (path == kPanelPath)
        return plain_response(http::status::upgrade_required, request.version(),
                              "426 upgrade required: the panel is sent on a WebSocket here");
    const PageFile* file = page_file(path);
    if (!file)
        return plain_response(http::status::not_found, request.version(),
                              "404 not found: this server serves its panel page alone, at /");
    Response response{http::status::ok, request.version()};
    response.set(http::field::content_type, std::string(file->content_type));
    if (request.method() == http::verb::head) {
        response.content_length(file->body.size());
    } else {
        response.body() = std::string(file->body);
    }
    return response;
}

// ---- the HTTP connection

void HttpConnection::read() {
    parser_.emplace();
    parser_->header_limit(kRequestHeadLimit);
    parser_->body_limit(0);
    stream_.expires_after(kRequestTimeout);
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](const error_code& error, std::size_t) { self->on_request(error); });
}

void HttpConnection::on_request(const error_code& error) {
    if (server_.stopping()) return;
    if (error == http::error::end_of_stream || error == beast::error::timeout) return;  // closed or gone quiet
    if (error == http::error::header_limit || error == http::error::buffer_overflow)
        return refuse(http::status::request_header_fields_too_large,
                      "431 request header fields too large: a request's line and headers may take " +
                          std::to_string(kRequestHeadLimit) + " bytes");
    if (error == http::error::body_limit || error == http::error::unexpected_body)
        return refuse(http::status::payload_too_large, "413 payload too large: this server takes no request body");
    if (error) {
        if (is_http_error(error)) return refuse(http::status::bad_request, "400 bad request: " + error.message());
        return;  // the connection failed: nothing more to say on it
    }
    Request request = parser_->release();
    if (const auto problem = host_problem(request)) return refuse(http::status::bad_request, *problem);
    if (websocket::is_upgrade(request)) {
        if (target_path(request.target()) != kPanelPath)
            return refuse(http::status::not_found, "404 not found: the panel's WebSocket is at /panel");
        const auto origin = request.find(http::field::origin);
        const auto host = request.find(http::field::host);
        if (origin != request.end() && (host == request.end() || origin->value() != "http://" + std::string(host->value())))
            return refuse(http::status::forbidden, "403 forbidden: the panel is shown only by its own page");
        if (server_.panel_clients() >= kPanelClientLimit)
            return refuse(http::status::service_unavailable,
                          "503 service unavailable: " + std::to_string(kPanelClientLimit) +
                              " browsers show the panel already");
        stream_.expires_never();
        server_.open_panel(std::move(stream_), std::move(request), std::move(token_));
        return;
    }
    const bool keep_open = request.keep_alive();
    Response response = answer(request);
    response.keep_alive(keep_open && response.result() == http::status::ok);
    send(std::move(response), response.keep_alive());
}

void HttpConnection::refuse(http::status status, const std::string& why) {
    Response response = plain_response(status, 11, why);
    response.keep_alive(false);
    send(std::move(response), false);
}

void HttpConnection::send(Response response, bool keep_open) {
    response_ = std::move(response);
    response_.set(http::field::server, kServerName);
    response_.set(http::field::cache_control, "no-store");
    response_.set("X-Content-Type-Options", "nosniff");
    response_.set("X-Frame-Options", "DENY");
    response_.set("Referrer-Policy", "no-referrer");
    response_.set("Content-Security-Policy", kContentSecurity);
    if (response_.find(http::field::content_length) == response_.end()) response_.prepare_payload();
    stream_.expires_after(kRequestTimeout);
    http::async_write(stream_, response_,
                      [self = shared_from_this(), keep_open](const error_code& error, std::size_t) {
                          if (error || self->server_.stopping()) return;
                          if (keep_open) return self->read();
                          error_code ignored;
                          self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
                      });
}

// ---- the browser on the WebSocket

void PanelClient::start(Request request) {
    socket_.set_option(websocket::stream_base::timeout{kHandshakeTimeout, kIdleTimeout, true});
    socket_.set_option(websocket::stream_base::decorator(
        [](websocket::response_type& response) { response.set(http::field::server, kServerName); }));
    socket_.read_message_max(kClientMessageLimit);
    socket_.async_accept(request, [self = shared_from_this()](const error_code& error) {
        if (error || self->server_.stopping()) return;
        self->open_ = true;
        self->server_.add(self);
        self->socket_.binary(true);
        self->send_next();
        self->read();
    });
}

void PanelClient::read() {
    socket_.async_read(incoming_, [self = shared_from_this()](const error_code& error, std::size_t) {
        if (!self->open_) return;
        if (error) return self->close();
        if (!self->socket_.got_text()) return self->close();
        const std::string text = beast::buffers_to_string(self->incoming_.data());
        self->incoming_.consume(self->incoming_.size());
        self->take(text);
        if (self->open_) self->read();
    });
}

void PanelClient::take(const std::string& text) {
    const auto command = read_browser_command(text);
    if (!command) return close();  // a browser of ours sends nothing else
    switch (command->kind) {
        case BrowserCommand::kDown:
            pointer_.press(command->x, command->y, PanelPointer::Clock::now());
            break;
        case BrowserCommand::kUp:
            pointer_.release();
            break;
        case BrowserCommand::kMove:
            if (pointer_.move(command->x, command->y)) {
                const std::uint32_t help_id = pointer_.help_id();
                hover_ = hover_message(pointer_.cursor(), help_id, help_id ? help_text(help_id) : std::string());
                if (!writing_) send_next();
            }
            break;
        case BrowserCommand::kResync:
            behind_ = true;
            waiting_.clear();
            if (!writing_) send_next();
            break;
    }
}

void PanelClient::offer(const std::shared_ptr<const std::string>& update) {
    if (!open_ || behind_) return;  // the whole panel is sent next anyway
    if (!writing_) return write(update);
    if (waiting_.size() < kWaitingUpdateLimit) {
        waiting_.push_back(update);
    } else {
        // Too far behind: the updates waiting are dropped, and the whole
        // panel as it stands goes once the message on its way is gone.
        waiting_.clear();
        behind_ = true;
    }
}

void PanelClient::send_next() {
    if (hover_) {
        auto message = std::make_shared<const std::string>(std::move(*hover_));
        hover_.reset();
        write(std::move(message));
    } else if (behind_) {
        behind_ = false;
        write(server_.whole());
    } else if (!waiting_.empty()) {
        auto message = std::move(waiting_.front());
        waiting_.pop_front();
        write(std::move(message));
    }
}

void PanelClient::write(std::shared_ptr<const std::string> message) {
    writing_ = true;
    outgoing_ = std::move(message);
    socket_.async_write(net::buffer(*outgoing_), [self = shared_from_this()](const error_code& error, std::size_t) {
        self->writing_ = false;
        self->outgoing_.reset();
        if (!self->open_) return;
        if (error) return self->close();
        self->send_next();
    });
}

void PanelClient::close() {
    if (!open_) return;
    open_ = false;
    pointer_.release();
    server_.remove(shared_from_this());
    error_code ignored;
    beast::get_lowest_layer(socket_).socket().close(ignored);
}

// ---- the server

PanelServer::PanelServer(Flight& flight, const ServeOptions& options) : flight_(flight), options_(options) {
    flight_.set_zoom(options_.zoom);
    broadcast_.emplace(flight_.layout(), flight_.rate_hz(), [this] { return lines(); });
}

std::vector<std::string> PanelServer::lines() {
    std::vector<std::string> lines = value_lines(flight_.panel());
    if (LiveSession* live = flight_.live()) {
        lines.push_back("");
        lines.push_back("From FlightGear");
        for (auto& line : feed_lines(live->state(), live->messages(), kFeedColumns)) lines.push_back(line);
    }
    return lines;
}

void PanelServer::listen() {
    error_code error;
    const auto address = net::ip::make_address_v4(options_.address.host, error);
    if (error) throw HostError("--http " + options_.address.text() + ": not an IPv4 address");
    const tcp::endpoint endpoint(address, options_.address.port);
    // Without SO_REUSEADDR: on Windows it would let the server share a port
    // another program listens on.
    acceptor_.open(endpoint.protocol(), error);
    if (!error) acceptor_.bind(endpoint, error);
    if (!error) acceptor_.listen(net::socket_base::max_listen_connections, error);
    if (error) {
        // Winsock's own words, as every other system error the host tells.
        std::string why = system_error_text(static_cast<unsigned long>(error.value()));
        if (error == net::error::address_in_use)
            why = "port " + std::to_string(options_.address.port) + " is already in use by another program";
        else if (error.value() == WSAEADDRNOTAVAIL)
            why = options_.address.host + " is not an address of this machine";
        else if (error == net::error::access_denied)
            why = "this program may not listen there (a port below 1024 may need an administrator)";
        throw HostError("--http " + options_.address.text() + ": cannot listen: " + why);
    }
    url_ = "http://" + options_.address.host + ":" + std::to_string(acceptor_.local_endpoint().port()) + "/";
}

void PanelServer::accept() {
    acceptor_.async_accept([this](const error_code& error, tcp::socket socket) {
        if (stopping_) return;
        if (error) {
            // Out of sockets, say: tried again a little later rather than at once.
            accept_timer_.expires_after(std::chrono::milliseconds(50));
            accept_timer_.async_wait([this](const error_code& waited) {
                if (!waited && !stopping_) accept();
            });
            return;
        }
        if (*connections_ >= kConnectionLimit) {
            error_code ignored;
            socket.close(ignored);  // refused: too many connections already
        } else {
            std::make_shared<HttpConnection>(std::move(socket), *this, ConnectionToken(connections_))->start();
        }
        accept();
    });
}

void PanelServer::schedule_tick() {
    // Half the period: the tick after a cycle's due time comes soon after it.
    tick_timer_.expires_after(std::chrono::milliseconds(std::max(1, 500 / std::max(1, flight_.rate_hz()))));
    tick_timer_.async_wait([this](const error_code& error) {
        if (!error && !stopping_) tick();
    });
}

void PanelServer::tick() {
    if (interrupted()) return stop();
    // Each cycle's picture is sent: when a late tick runs several cycles,
    // the picture of each before the next one runs. A held button's click
    // before each cycle, as in the window.
    bool cycled = false;
    flight_.advance([this, &cycled] {
        if (cycled) publish();
        cycled = true;
        const auto now = PanelPointer::Clock::now();
        for (const auto& client : clients_) client->pointer().before_cycle(now);
    });
    if (cycled) publish();
    schedule_tick();
}

void PanelServer::publish() {
    if (auto update = broadcast_->update(flight_.updates()))
        for (const auto& client : clients_) client->offer(update);
}

void PanelServer::stop() {
    stopping_ = true;
    error_code ignored;
    acceptor_.close(ignored);
    tick_timer_.cancel();
    close_timer_.cancel();
    accept_timer_.cancel();
    for (const auto& client : std::vector<std::shared_ptr<PanelClient>>(clients_.begin(), clients_.end()))
        client->close();
    io_.stop();
}

void PanelServer::run() {
    listen();
    flight_.set_status_heading([this] {
        return "serve " + url_ + "\nbrowsers " + std::to_string(clients_.size()) + "\n";
    });
    if (options_.listening) options_.listening(url_);
    accept();
    schedule_tick();
    if (options_.close_after_seconds > 0) {
        close_timer_.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(options_.close_after_seconds)));
        close_timer_.async_wait([this](const error_code& error) {
            if (!error) stop();
        });
    }
    try {
        io_.run();
    } catch (...) {
        flight_.set_status_heading({});
        throw;
    }
    flight_.set_status_heading({});
}

}  // namespace

void serve_panel(Flight& flight, const ServeOptions& options) {
    PanelServer server(flight, options);
    server.run();
}

}  // namespace host
