// The device's one file that sees Boost.Beast.
#include "services/remote_cloud/ws_client.h"

#include "store/link/room_frame.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <algorithm>
#include <atomic>
#include <deque>
#include <thread>
#include <utility>  // before Asio: Boost 1.74 uses std::exchange without including it

namespace Velkor {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

}  // namespace

// Runs one Boost.Beast WebSocket on an io_context driven by a single thread, and takes it from
// name lookup through connect and handshake to a chain of reads. Send, Drop and Stop post their
// work onto that thread, so the connection's state needs no lock; the traffic counters are atomic
// because other threads read them. Lookup, connect, handshake, read and write each hold a shared
// pointer to this state and compare the generation they began under with the current one. A failed
// attempt or a lost connection ends in Failed, which reports it and arms the retry that calls
// Connect again.
struct WsClient::Impl : std::enable_shared_from_this<Impl> {
    Impl(WsUrl u, Handlers h, Options o) : url(std::move(u)), handlers(std::move(h)), options(o), resolver(ioc), retry(ioc), tick(ioc) {}

    WsUrl url;
    Handlers handlers;
    Options options;
    asio::io_context ioc{1};
    // Keeps run() from returning while nothing is pending, as after a loss with reconnect off and
    // no tick.
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
    tcp::resolver resolver;
    asio::steady_timer retry;
    asio::steady_timer tick;
    std::optional<websocket::stream<beast::tcp_stream>> ws;
    beast::flat_buffer buffer;
    std::deque<std::string> queue;
    bool open = false, writing = false, stopped = false;
    std::uint64_t generation = 0;
    double backoff = 0;
    std::thread thread;
    std::atomic<std::uint64_t> messagesSent{0}, bytesSent{0}, messagesReceived{0}, bytesReceived{0};

    void Connect() {
        if (stopped) return;
        // The first attempt is generation 1, its loss makes it 2 and the next attempt is 3, so no
        // two connections share a number.
        ++generation;
        // A Beast stream can't be used again once its connection is over, so each attempt builds a
        // new one. Unsent text goes with the old one.
        ws.emplace(ioc);
        ws->read_message_max(options.maxMessageBytes);
        buffer.clear();
        queue.clear();
        writing = false;
        const auto gen = generation;
        resolver.async_resolve(url.host, url.port, [self = shared_from_this(), gen](beast::error_code ec, tcp::resolver::results_type r) {
            if (gen != self->generation) return;
            if (ec) return self->Failed("can't resolve " + self->url.host + ": " + ec.message());
            auto& tcpStream = beast::get_lowest_layer(*self->ws);
            // One deadline covers the TCP connect and the handshake together, since it isn't
            // renewed between them. The name lookup is finished before it starts.
            tcpStream.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(self->options.connectTimeoutSeconds)));
            tcpStream.async_connect(r, [self, gen](beast::error_code e, const tcp::endpoint&) {
                if (gen != self->generation) return;
                if (e) return self->Failed("can't connect to " + self->url.host + ":" + self->url.port + ": " + e.message());
                self->ws->async_handshake(self->url.host + ":" + self->url.port, self->url.target,
                                          [self, gen](beast::error_code he) {
                                              if (gen != self->generation) return;
                                              if (he == beast::error::timeout)
                                                  return self->Failed(kNoHandshake);
                                              if (he) return self->Failed("the WebSocket handshake failed: " + he.message());
                                              self->Opened();
                                          });
            });
        });
    }

    void Opened() {
        // The connect deadline would otherwise still be running and cut the open connection; from
        // here the WebSocket layer keeps its own timeouts.
        beast::get_lowest_layer(*ws).expires_never();
        beast::error_code ignored;  // small messages both ways: waiting to fill packets only adds latency
        beast::get_lowest_layer(*ws).socket().set_option(tcp::no_delay(true), ignored);
        ws->set_option(websocket::stream_base::timeout::suggested(beast::role_type::client));
        open = true;
        backoff = 0;
        // Called before the first read is started, so the owner knows the generation before a
        // message of it arrives.
        if (handlers.onOpen) handlers.onOpen(generation);
        Read();
    }

    void Read() {
        const auto gen = generation;
        ws->async_read(buffer, [self = shared_from_this(), gen](beast::error_code ec, std::size_t) {
            if (gen != self->generation) return;
            if (ec) {
                std::string why = ec.message();
                if (ec == websocket::error::closed) {
                    // After a close frame the stream keeps the code and text the server gave,
                    // which say more than the error's own message.
                    const auto& r = self->ws->reason();
                    why = "the server closed the connection (" + std::to_string(r.code) +
                          (r.reason.empty() ? std::string() : ": " + std::string(r.reason.c_str())) + ")";
                }
                return self->Failed(why);
            }
            std::string text = beast::buffers_to_string(self->buffer.data());
            self->buffer.consume(self->buffer.size());
            self->messagesReceived.fetch_add(1, std::memory_order_relaxed);
            self->bytesReceived.fetch_add(text.size(), std::memory_order_relaxed);
            if (self->handlers.onMessage) self->handlers.onMessage(std::move(text));
            // The next read starts after the handler returns, so messages are handed over one at a
            // time and in order; a slow handler holds up the whole I/O thread.
            self->Read();
        });
    }

    void Write() {
        writing = true;
        // Acknowledgements of room frames are bytes, not text.
        ws->text(!IsCompactMessage(queue.front()));
        const auto gen = generation;
        // Beast allows one write at a time, hence `writing`. The buffer points into the front
        // string, which therefore stays in the queue until the write completes; push_back on a
        // deque leaves it where it is.
        ws->async_write(asio::buffer(queue.front()), [self = shared_from_this(), gen](beast::error_code ec, std::size_t) {
            if (gen != self->generation) return;
            self->writing = false;
            if (ec) return;  // the read side reports the loss
            self->messagesSent.fetch_add(1, std::memory_order_relaxed);
            self->bytesSent.fetch_add(self->queue.front().size(), std::memory_order_relaxed);
            self->queue.pop_front();
            if (!self->queue.empty()) self->Write();
        });
    }

    // Ends the current connection or attempt; runs on the I/O thread. The owner gets the number
    // the connection had, not the one it was just raised to, so it can match it with the one from
    // onOpen.
    void Failed(const std::string& reason) {
        const auto gen = generation;
        open = false;
        ++generation;  // handlers of the dead connection still queued do nothing
        beast::error_code ignored;
        if (ws) beast::get_lowest_layer(*ws).socket().close(ignored);
        if (handlers.onClosed) handlers.onClosed(gen, reason);
        if (!options.reconnect || stopped) return;
        // With the default options the pauses are 0.25, 0.5, 1, 2, 4 and then 8 seconds each time,
        // until Opened sets the pause back to 0.
        backoff = backoff == 0 ? options.firstRetrySeconds : std::min(options.maxRetrySeconds, backoff * 2);
        retry.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(backoff)));
        // An error here means that the wait was cancelled. A wait that ran out just before
        // Shutdown still gets through, and Connect then returns on `stopped`.
        retry.async_wait([self = shared_from_this()](beast::error_code ec) {
            if (!ec) self->Connect();
        });
    }

    void Tick() {
        if (!handlers.onTick || options.tickSeconds <= 0 || stopped) return;
        tick.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(options.tickSeconds)));
        // The timer is armed again after the handler returns, so ticks never overlap and a slow
        // one delays the next.
        tick.async_wait([self = shared_from_this()](beast::error_code ec) {
            if (ec || self->stopped) return;
            self->handlers.onTick();
            self->Tick();
        });
    }

    // Runs on the I/O thread, posted by Stop. The generation is raised so that operations cut off
    // here return without calling Failed: a deliberate stop gives no onClosed.
    void Shutdown() {
        stopped = true;
        retry.cancel();
        tick.cancel();
        resolver.cancel();
        ++generation;
        if (ws) {
            beast::error_code ignored;
            beast::get_lowest_layer(*ws).socket().close(ignored);
        }
        work.reset();
        // Makes run() return even with handlers still queued; Stop clears those after the join.
        ioc.stop();
    }
};

WsClient::WsClient(WsUrl url, Handlers handlers, Options options)
    : impl_(std::make_shared<Impl>(std::move(url), std::move(handlers), options)) {}

WsClient::~WsClient() { Stop(); }

// A second call while the thread runs does nothing. After Stop the client can't be revived, as
// `stopped` stays set and Connect returns at once.
void WsClient::Start() {
    if (impl_->thread.joinable()) return;
    impl_->work.emplace(impl_->ioc.get_executor());
    asio::post(impl_->ioc, [impl = impl_] {
        impl->Connect();
        impl->Tick();
    });
    impl_->thread = std::thread([impl = impl_] { impl->ioc.run(); });
}

// The check is made on the I/O thread, when the text's turn comes, not when the caller asks. Text
// for a closed or older connection vanishes without a sign to the caller.
void WsClient::Send(std::uint64_t generation, std::string text) {
    asio::post(impl_->ioc, [impl = impl_, generation, text = std::move(text)]() mutable {
        if (!impl->open || generation != impl->generation) return;
        impl->queue.push_back(std::move(text));
        if (!impl->writing) impl->Write();
    });
}

void WsClient::Drop(std::uint64_t generation, std::string reason) {
    asio::post(impl_->ioc, [impl = impl_, generation, reason = std::move(reason)] {
        if (!impl->open || generation != impl->generation || impl->stopped) return;
        impl->Failed(reason);
    });
}

// Each counter is exact by itself, but the four may be read at slightly different moments.
WsClient::Traffic WsClient::traffic() const {
    Traffic t;
    t.messagesSent = impl_->messagesSent.load(std::memory_order_relaxed);
    t.bytesSent = impl_->bytesSent.load(std::memory_order_relaxed);
    t.messagesReceived = impl_->messagesReceived.load(std::memory_order_relaxed);
    t.bytesReceived = impl_->bytesReceived.load(std::memory_order_relaxed);
    return t;
}

// Must not be called from a handler, since those run on the very thread that is joined here.
void WsClient::Stop() {
    if (!impl_->thread.joinable()) return;
    asio::post(impl_->ioc, [impl = impl_] { impl->Shutdown(); });
    impl_->thread.join();
    // Handlers and pending operations hold the state; drop them here, on the joining thread.
    impl_->ws.reset();
    // A stopped context runs nothing until it is restarted. The poll lets the leftover handlers
    // return early and release their shared pointers; left queued, they would keep alive the Impl
    // that owns their queue.
    impl_->ioc.restart();
    impl_->ioc.poll();
}

}  // namespace Velkor
