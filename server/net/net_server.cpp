// The one file of the server that sees Boost.Beast: everything else talks to NetServer.
#include "server/net/net_server.h"

#include "engine/log/log.h"
#include "server/limits/token_bucket.h"
#include "server/net/corked_stream.h"
#include "server/net/parallel_sends.h"
#include "store/link/room_frame.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <algorithm>
#include <deque>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <utility>  // before Asio: Boost 1.74 uses std::exchange without including it

namespace Velkor::server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

constexpr auto kHttpReadTimeout = std::chrono::seconds(10);
constexpr auto kStopGrace = std::chrono::seconds(5);
constexpr std::size_t kMaxHttpRequestBytes = 16 * 1024;
// How long the handlers of one round may run before what they queued goes out: bounds the wait an
// answer sees when the server is busy. An idle server ends the round at once.
constexpr auto kMaxRound = std::chrono::milliseconds(2);
// An accept that failed (out of descriptors, most often) would fail again at once, as fast as the
// CPU allows: the next waits this long.
constexpr auto kAcceptBackoff = std::chrono::milliseconds(100);
// Named in every answer instead of the library and its version.
constexpr const char* kServerName = "velkor";

websocket::close_code CodeOf(CloseKind kind) {
    switch (kind) {
        case CloseKind::Normal: return websocket::close_code::normal;
        case CloseKind::GoingAway: return websocket::close_code::going_away;
        case CloseKind::PolicyViolation: return websocket::close_code::policy_error;
        case CloseKind::TooBig: return websocket::close_code::too_big;
    }
    return websocket::close_code::normal;
}

}  // namespace

// The WebSocket ends its TCP connection only once the frames it wrote before (the close frame
// among them) have left.
template <class Next, class Handler>
void async_teardown(beast::role_type role, CorkedStream<Next>& stream, Handler&& handler) {
    stream.AfterSent([&stream, role, handler = std::forward<Handler>(handler)](beast::error_code) mutable {
        using websocket::async_teardown;
        async_teardown(role, stream.next_layer(), std::move(handler));
    });
}

struct NetServer::Impl {
    struct Session;

    Impl(NetHandler& h, NetLimits l) : handler(h), limits(std::move(l)), acceptor(ioc), signals(ioc), acceptRetry(ioc) {
        if (limits.sendThreads > 0) sends = std::make_unique<ParallelSends>(limits.sendThreads);
    }

    NetHandler& handler;
    NetLimits limits;
    asio::io_context ioc{1};
    tcp::acceptor acceptor;
    asio::signal_set signals;
    asio::steady_timer acceptRetry;
    bool acceptFailing = false;  // since the last connection taken
    // Connections closed past an address's limit: a line now and then, with the count, not one each.
    TokenBucket refusalLines{1, 0.2, {}};
    std::uint64_t refused = 0;
    std::unordered_map<ConnectionId, std::shared_ptr<Session>> sessions;
    std::unordered_map<std::string, int> perAddress;
    // New connections per address: twice as many as it may hold at once, then a quarter of that a
    // second (at least 4), so a device that reconnects the moment it is closed can't keep the server
    // busy with handshakes.
    std::unordered_map<std::string, TokenBucket> connects;
    TokenBucket::Clock::time_point nextConnectsSweep;
    // Ids start at 1 and are not reused, so a late Send to a closed connection can't reach a newer
    // one.
    ConnectionId lastId = 0;
    bool stopping = false;
    std::optional<asio::steady_timer> stopTimer;

    std::vector<std::shared_ptr<Session>> unflushed;  // sessions holding bytes for the round's end
    std::unique_ptr<ParallelSends> sends;

    void Accept();
    void OnAccepted(tcp::socket socket);
    bool OriginAllowed(const http::request<http::string_body>& request) const;
    void Remove(ConnectionId id);
    void StopNow();
    void FlushRound();
};

struct NetServer::Impl::Session : std::enable_shared_from_this<Session> {
    Session(Impl& s, ConnectionId i, tcp::socket socket, std::string addr)
        : server(s), id(i), address(std::move(addr)), http(std::move(socket)) {}

    Impl& server;
    ConnectionId id;
    std::string address;
    beast::tcp_stream http;
    std::optional<websocket::stream<CorkedStream<beast::tcp_stream>>> ws;
    beast::flat_buffer buffer;
    std::optional<http::request_parser<http::string_body>> parser;
    std::deque<std::string> queue;
    std::size_t queuedBytes = 0;
    // opened means the handshake succeeded; closing stops messages in both directions; closeSent
    // and finished make the close frame and the clean-up happen once.
    bool opened = false, writing = false, closing = false, closeSent = false, finished = false;
    websocket::close_reason closeReason;
    std::string closedWhy;

    void Start() {
        parser.emplace();
        parser->body_limit(kMaxHttpRequestBytes);
        parser->header_limit(kMaxHttpRequestBytes);
        // A peer that sends no complete request in ten seconds makes the read fail, and OnRequest
        // then ends the session.
        http.expires_after(kHttpReadTimeout);
        http::async_read(http, buffer, *parser, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            self->OnRequest(ec);
        });
    }

    void OnRequest(beast::error_code ec) {
        if (ec) return Finish();
        auto request = parser->release();
        const auto target = request.target();
        if (websocket::is_upgrade(request)) {
            // What ws://HOST:PORT asks for; nothing else upgrades.
            if (target.substr(0, target.find('?')) != "/")
                return Reply(request, {404, "text/plain", "the WebSocket is served at /\n"});
            if (!server.OriginAllowed(request)) return Reply(request, {403, "text/plain", "your origin may not connect\n"});
            ws.emplace([this] { server.unflushed.push_back(shared_from_this()); }, std::move(http));
            beast::get_lowest_layer(*ws).expires_never();
            ws->set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
            ws->set_option(websocket::stream_base::decorator(
                [](websocket::response_type& response) { response.set(http::field::server, kServerName); }));
            ws->read_message_max(server.limits.maxMessageBytes);
            ws->async_accept(request, [self = shared_from_this()](beast::error_code e) { self->OnAccepted(e); });
            return;
        }
        if (request.method() != http::verb::get) return Reply(request, {405, "text/plain", "only GET is served here\n"});
        Reply(request, server.handler.OnHttpGet(std::string(target)));
    }

    void Reply(const http::request<http::string_body>& request, HttpAnswer answer) {
        auto response = std::make_shared<http::response<http::string_body>>();
        response->version(request.version());
        response->result(static_cast<http::status>(answer.status));
        response->set(http::field::server, kServerName);
        response->set(http::field::content_type, answer.contentType);
        for (const auto& [name, value] : answer.headers) response->set(name, value);
        response->keep_alive(false);
        response->body() = std::move(answer.body);
        response->prepare_payload();
        http::async_write(http, *response, [self = shared_from_this(), response](beast::error_code, std::size_t) {
            beast::error_code ignored;
            self->http.socket().shutdown(tcp::socket::shutdown_send, ignored);
            self->Finish();
        });
    }

    void OnAccepted(beast::error_code ec) {
        if (ec) return Finish();
        opened = true;
        server.handler.OnOpen(id, address);
        if (server.stopping) Close(CloseKind::GoingAway, "the server is shutting down");
        Read();
    }

    void Read() {
        ws->async_read(buffer, [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnRead(ec); });
    }

    void OnRead(beast::error_code ec) {
        if (ec) {
            // A reason given by Close is kept over the error that closing then causes in this
            // read.
            if (closedWhy.empty()) {
                if (ec == websocket::error::message_too_big)
                    closedWhy = "message too big";
                else if (ec == websocket::error::closed)
                    closedWhy = "closed by the device";
                else if (ec == asio::error::eof || ec == asio::error::connection_reset)
                    closedWhy = "the device went away";
                else
                    closedWhy = ec.message();
            }
            return Finish();
        }
        std::string text = beast::buffers_to_string(buffer.data());
        // The next read appends to the buffer, so without this the next message would begin with
        // this one.
        buffer.consume(buffer.size());
        // Reading goes on after Close, because a failed read is what ends the session; messages
        // that still arrive are dropped.
        if (!closing) server.handler.OnMessage(id, std::move(text));
        Read();
    }

    void Send(std::string text) {
        if (!opened || closing) return;
        queuedBytes += text.size();
        if (queuedBytes + ws->next_layer().unsentBytes() > server.limits.maxQueuedBytes) {
            // The text being written stays until its write ends: that write reads it, and pops it.
            queue.erase(queue.begin() + (writing ? 1 : 0), queue.end());
            queuedBytes = writing ? queue.front().size() : 0;
            return Close(CloseKind::PolicyViolation, "the device reads too slowly");
        }
        queue.push_back(std::move(text));
        if (!writing) Write();
    }

    void Write() {
        writing = true;
        // The rooms' compact frames are bytes, not text.
        ws->text(!IsCompactMessage(queue.front()));
        ws->async_write(asio::buffer(queue.front()), [self = shared_from_this()](beast::error_code ec, std::size_t) {
            self->OnWritten(ec);
        });
    }

    void OnWritten(beast::error_code ec) {
        writing = false;
        if (ec) {
            queue.clear();
            return;  // the read side ends the connection
        }
        queuedBytes -= queue.front().size();
        queue.pop_front();
        if (!queue.empty()) return Write();
        // A close requested during a write was held back; with the queue drained, its frame can go
        // out.
        if (closing) SendClose();
    }

    // Needs ws to be set, which the callers check. Before the handshake is done no close frame can
    // be sent, so the socket is closed and the failed accept finishes the session without
    // OnClosed.
    void Close(CloseKind kind, std::string reason) {
        if (!opened) {
            beast::error_code ignored;
            beast::get_lowest_layer(*ws).socket().close(ignored);
            return;
        }
        if (closing) return;
        closing = true;
        // The handler later gets the reason uncut; only the copy in the frame is shortened.
        closedWhy = reason;
        // A close reason travels in one control frame: at most 123 bytes.
        if (reason.size() > 123) reason.resize(123);
        closeReason = websocket::close_reason(CodeOf(kind), reason);
        if (!writing) SendClose();
    }

    void SendClose() {
        if (closeSent) return;
        closeSent = true;
        // Nothing is done on completion: the outstanding read fails once the connection closes,
        // and OnRead calls Finish.
        ws->async_close(closeReason, [self = shared_from_this()](beast::error_code) {});
    }

    // The single end of a session. OnClosed is paired with OnOpen, so plain HTTP requests and
    // failed handshakes don't report it, and it runs while the connection still counts as open.
    void Finish() {
        if (finished) return;
        finished = true;
        if (opened) server.handler.OnClosed(id, closedWhy.empty() ? "closed" : closedWhy);
        server.Remove(id);
    }
};

void NetServer::Impl::Accept() {
    acceptor.async_accept(ioc, [this](beast::error_code ec, tcp::socket socket) {
        if (stopping || !acceptor.is_open()) return;
        // A peer that gave up before its connection was taken is no reason to wait.
        if (ec && ec != asio::error::connection_aborted) {
            // The connection waits in the backlog; one that closes meanwhile makes room for it.
            if (!acceptFailing)
                engine::Log::Error("[Server:Accept] can't take a connection: {0}; trying again every {1} ms",
                                   ec.message(), kAcceptBackoff.count());
            acceptFailing = true;
            acceptRetry.expires_after(kAcceptBackoff);
            acceptRetry.async_wait([this](beast::error_code e) {
                if (!e && !stopping && acceptor.is_open()) Accept();
            });
            return;
        }
        if (!ec) {
            if (acceptFailing) engine::Log::Info("[Server:Accept] taking connections again");
            acceptFailing = false;
            OnAccepted(std::move(socket));
        }
        Accept();
    });
}

void NetServer::Impl::OnAccepted(tcp::socket socket) {
    beast::error_code ec;
    const auto endpoint = socket.remote_endpoint(ec);
    const std::string address = ec ? std::string("unknown") : endpoint.address().to_string();
    // Counted from here, not from the upgrade: a connection that never sends a byte holds a
    // descriptor as long as one that does. Past the limit it is closed before anything is read.
    const auto now = TokenBucket::Clock::now();
    if (now >= nextConnectsSweep) {
        std::erase_if(connects, [&](const auto& c) { return c.second.Full(now); });
        nextConnectsSweep = now + std::chrono::seconds(10);
    }
    const double most = limits.maxConnectionsPerAddress;
    const double perSecond = std::max(4.0, most / 4.0);
    auto& connecting = connects.try_emplace(address, 2.0 * most, perSecond, now).first->second;
    int& open = perAddress[address];
    if (open >= limits.maxConnectionsPerAddress || !connecting.Take(now)) {
        ++refused;
        if (refusalLines.Take(now)) {
            engine::Log::Error(
                "[Server:Limit] {0}: more than {1} connections, or new ones faster than {2} a second; those past it "
                "closed at once ({3} closed since the last line like this)",
                address, limits.maxConnectionsPerAddress, perSecond, refused);
            refused = 0;
        }
        if (open == 0) perAddress.erase(address);
        socket.close(ec);
        return;
    }
    ++open;
    // A round's frames already leave in one write: waiting for the peer's ack as well would only
    // hold answers back.
    socket.set_option(tcp::no_delay(true), ec);
    const ConnectionId id = ++lastId;
    auto session = std::make_shared<Session>(*this, id, std::move(socket), address);
    sessions.emplace(id, session);
    session->Start();
}

bool NetServer::Impl::OriginAllowed(const http::request<http::string_body>& request) const {
    // A device's own client sends no Origin; a browser always does, naming the page that opened it.
    if (limits.allowedOrigins.empty()) return true;
    const auto origin = request.find(http::field::origin);
    if (origin == request.end()) return true;
    return std::find(limits.allowedOrigins.begin(), limits.allowedOrigins.end(), origin->value()) !=
           limits.allowedOrigins.end();
}

void NetServer::Impl::Remove(ConnectionId id) {
    auto it = sessions.find(id);
    if (it == sessions.end()) return;
    auto count = perAddress.find(it->second->address);
    // The entry goes when its count reaches zero, so the map doesn't grow with every address ever
    // seen.
    if (count != perAddress.end() && --count->second <= 0) perAddress.erase(count);
    sessions.erase(it);
    // During a stop, the last session to leave is what lets Run return.
    if (stopping && sessions.empty()) StopNow();
}

void NetServer::Impl::FlushRound() {
    auto sessions = std::move(unflushed);
    unflushed.clear();
    if (!sends || sessions.size() < limits.parallelSendsFrom) {
        for (auto& s : sessions) s->ws->next_layer().Flush(s);
        return;
    }
    // The bytes go straight to the sockets from several threads while this one waits, and what a
    // socket did not take goes on as any write does.
    std::vector<std::string> bytes;
    std::vector<ParallelSends::Write> writes;
    std::vector<Session*> writers;
    bytes.reserve(sessions.size());
    for (auto& s : sessions) {
        auto held = s->ws->next_layer().TakeHeld();
        if (!held) {
            s->ws->next_layer().Flush(s);
            continue;
        }
        bytes.push_back(std::move(*held));
        writes.push_back({beast::get_lowest_layer(*s->ws).socket().native_handle(), bytes.back()});
        writers.push_back(s.get());
    }
    if (!writes.empty()) sends->Run(writes);
    for (std::size_t i = 0; i < writes.size(); ++i) {
        Session& s = *writers[i];
        const beast::error_code ec = writes[i].error ? beast::error_code(writes[i].error, boost::system::system_category()) : beast::error_code();
        s.ws->next_layer().Took(s.shared_from_this(), bytes[i].substr(writes[i].sent), ec);
    }
}

void NetServer::Impl::StopNow() {
    if (stopTimer) stopTimer->cancel();
    ioc.stop();
}

NetServer::NetServer(NetHandler& handler, NetLimits limits) : impl_(std::make_unique<Impl>(handler, std::move(limits))) {}
NetServer::~NetServer() = default;

std::uint16_t NetServer::Listen(const std::string& address, std::uint16_t port) {
    beast::error_code ec;
    const auto ip = asio::ip::make_address(address, ec);
    if (ec) throw std::runtime_error("\"" + address + "\" is not an address to bind: " + ec.message());
    const tcp::endpoint endpoint(ip, port);
    auto& acceptor = impl_->acceptor;
    acceptor.open(endpoint.protocol(), ec);
    // Lets the port be bound again while connections of an earlier run linger in the system. Each
    // step runs only if those before it succeeded, so the error reported is the first one.
    if (!ec) acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) throw std::runtime_error("can't listen on " + address + ":" + std::to_string(port) + ": " + ec.message());
    impl_->Accept();
    return acceptor.local_endpoint().port();
}

void NetServer::HandleStopSignals() {
    impl_->signals.add(SIGTERM);
    impl_->signals.add(SIGINT);
    // The wait is armed once, so one call leads to at most one OnStopRequested; Stop cancels it,
    // and the error then suppresses the call.
    impl_->signals.async_wait([this](beast::error_code ec, int) {
        if (!ec) impl_->handler.OnStopRequested();
    });
}

void NetServer::Run() {
    auto& s = *impl_;
    // Every handler that is ready runs before the sockets are written, so a connection's answers of
    // one round leave in one write rather than one each.
    while (s.ioc.run_one() > 0) {
        const auto end = std::chrono::steady_clock::now() + kMaxRound;
        while (std::chrono::steady_clock::now() < end && s.ioc.poll_one() > 0) {
        }
        s.FlushRound();
    }
}

void NetServer::Stop() {
    asio::post(impl_->ioc, [this] {
        auto& s = *impl_;
        if (s.stopping) return;
        s.stopping = true;
        beast::error_code ignored;
        s.acceptor.close(ignored);
        s.acceptRetry.cancel();
        s.signals.cancel(ignored);
        if (s.sessions.empty()) return s.StopNow();
        // Whatever has not closed by then is cut.
        s.stopTimer.emplace(s.ioc, kStopGrace);
        s.stopTimer->async_wait([&s](beast::error_code ec) {
            if (!ec) s.ioc.stop();
        });
        auto open = s.sessions;
        for (auto& [id, session] : open) {
            if (session->ws)
                session->Close(CloseKind::GoingAway, "the server is shutting down");
            else
                session->http.socket().close(ignored);
        }
    });
}

// Reads the session map without a lock, so call it on the thread in Run; other threads go through
// Post.
void NetServer::Send(ConnectionId id, std::string text) {
    auto it = impl_->sessions.find(id);
    if (it != impl_->sessions.end()) it->second->Send(std::move(text));
}

void NetServer::Close(ConnectionId id, CloseKind kind, std::string reason) {
    auto it = impl_->sessions.find(id);
    // A session still in its HTTP stage has no WebSocket to close and is left alone.
    if (it != impl_->sessions.end() && it->second->ws) it->second->Close(kind, std::move(reason));
}

// fn runs later from the loop, not inside this call.
void NetServer::Post(std::function<void()> fn) { asio::post(impl_->ioc, std::move(fn)); }

void NetServer::After(std::chrono::milliseconds delay, std::function<void()> fn) {
    // The handler holds the timer; without that it would be destroyed on return, which cancels the
    // wait, and fn would not run.
    auto timer = std::make_shared<asio::steady_timer>(impl_->ioc, delay);
    timer->async_wait([timer, fn = std::move(fn)](beast::error_code ec) {
        if (!ec) fn();
    });
}

// Counts the sessions in the map, so HTTP requests in progress and connections over the limit are
// included.
std::size_t NetServer::OpenConnections() const { return impl_->sessions.size(); }

}  // namespace Velkor::server
