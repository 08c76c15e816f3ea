// The browser's WebSocket behind the device's client: its events come on the page's one thread,
// between frames, and so do the handlers.
#include "services/remote_cloud/ws_client.h"
#include "store/link/room_frame.h"

#include <algorithm>
#include <emscripten/eventloop.h>
#include <emscripten/websocket.h>
#include <utility>

namespace Velkor {

// Drives one browser WebSocket through Emscripten's callbacks and timers, with no thread, lock or
// send queue: Send, Drop and Stop act at once, even from inside a handler. Connect opens a socket
// and a deadline, OnOpen ends the deadline, and a refusal, timeout, oversized message or close
// goes to Failed, which reports it and sets the retry timer. The callbacks carry a plain pointer
// to this state, so Shutdown must remove the socket and the timers before the state is freed.
struct WsClient::Impl {
    Impl(WsUrl u, Handlers h, Options o) : url(std::move(u)), handlers(std::move(h)), options(o) {}

    WsUrl url;
    Handlers handlers;
    Options options;
    EMSCRIPTEN_WEBSOCKET_T socket = 0;
    bool started = false, open = false, stopped = false;
    std::uint64_t generation = 0;
    double backoff = 0;
    long retryTimer = 0, tickTimer = 0, connectTimer = 0;
    Traffic counted;

    void Connect() {
        if (stopped) return;
        ++generation;
        EmscriptenWebSocketCreateAttributes attributes;
        emscripten_websocket_init_create_attributes(&attributes);
        const std::string address = "ws://" + (url.host.find(':') != std::string::npos ? "[" + url.host + "]" : url.host) + ":" + url.port + url.target;
        // Only a pointer is stored, so `address` has to outlive the call that creates the socket.
        attributes.url = address.c_str();
        attributes.createOnMainThread = EM_TRUE;
        socket = emscripten_websocket_new(&attributes);
        // Failed only sets a timer for the next attempt, so repeated refusals don't nest calls of
        // Connect.
        if (socket <= 0) return Failed("the browser would not open a WebSocket to " + address);
        emscripten_websocket_set_onopen_callback(socket, this, OnOpen);
        emscripten_websocket_set_onmessage_callback(socket, this, OnMessage);
        emscripten_websocket_set_onclose_callback(socket, this, OnClose);
        // The deadline covers the whole attempt, name lookup included, because the browser reports
        // nothing between the start and the open event.
        connectTimer = emscripten_set_timeout(
            [](void* self) {
                auto* impl = static_cast<Impl*>(self);
                impl->connectTimer = 0;
                if (!impl->open) impl->Failed(kNoHandshake);
            },
            options.connectTimeoutSeconds * 1000.0, this);
    }

    static EM_BOOL OnOpen(int, const EmscriptenWebSocketOpenEvent* e, void* self) {
        auto* impl = static_cast<Impl*>(self);
        // An event of a socket that has since been replaced must not touch the state of the
        // current one.
        if (e->socket != impl->socket) return EM_TRUE;
        if (impl->connectTimer) emscripten_clear_timeout(impl->connectTimer);
        impl->connectTimer = 0;
        // Set before onOpen is called: the handler may send straight away, and Send drops text
        // while `open` is false.
        impl->open = true;
        impl->backoff = 0;
        if (impl->handlers.onOpen) impl->handlers.onOpen(impl->generation);
        return EM_TRUE;
    }

    static EM_BOOL OnMessage(int, const EmscriptenWebSocketMessageEvent* e, void* self) {
        auto* impl = static_cast<Impl*>(self);
        if (e->socket != impl->socket) return EM_TRUE;
        std::size_t bytes = e->numBytes;
        // The text {} arrives as 3 bytes and is counted and handed on as 2.
        if (e->isText && bytes > 0 && e->data[bytes - 1] == 0) --bytes;  // the browser ends text with a NUL
        if (bytes > impl->options.maxMessageBytes) {
            impl->Failed("the server sent a message of " + std::to_string(bytes) + " bytes, more than a device takes");
            return EM_TRUE;
        }
        ++impl->counted.messagesReceived;
        impl->counted.bytesReceived += bytes;
        // The handler comes last because it may call Drop or Stop, which change this state before
        // it returns.
        if (impl->handlers.onMessage) impl->handlers.onMessage(std::string(reinterpret_cast<const char*>(e->data), bytes));
        return EM_TRUE;
    }

    // Browsers fire a close event after an error as well, so this one callback covers both. If the
    // socket never opened, the event means a failed attempt, and the browser doesn't say why it
    // failed.
    static EM_BOOL OnClose(int, const EmscriptenWebSocketCloseEvent* e, void* self) {
        auto* impl = static_cast<Impl*>(self);
        if (e->socket != impl->socket) return EM_TRUE;
        const std::string reason = impl->open ? "the server closed the connection (" + std::to_string(e->code) +
                                                    (e->reason[0] ? std::string(": ") + e->reason : std::string()) + ")"
                                              : "can't connect to " + impl->url.host + ":" + impl->url.port;
        impl->Failed(reason);
        return EM_TRUE;
    }

    // Shared by Failed and Shutdown. A timer or socket that is 0 is skipped, so it can run when
    // the browser gave no socket at all.
    void Close() {
        if (connectTimer) emscripten_clear_timeout(connectTimer);
        connectTimer = 0;
        if (socket > 0) {
            emscripten_websocket_close(socket, 1000, "");
            emscripten_websocket_delete(socket);  // no event of it comes after this
        }
        socket = 0;
    }

    // Takes the socket down before telling the owner, and passes on the generation the connection
    // had before it was raised.
    void Failed(const std::string& reason) {
        const auto gen = generation;
        open = false;
        ++generation;
        Close();
        if (handlers.onClosed) handlers.onClosed(gen, reason);
        // Read after onClosed, since that handler may have called Stop; a retry set now would
        // outlast the timers Shutdown cleared.
        if (!options.reconnect || stopped) return;
        // The pause is in seconds and the timer takes milliseconds: by default 250, 500, 1000 and
        // so on up to 8000. An open connection sets it back to 0.
        backoff = backoff == 0 ? options.firstRetrySeconds : std::min(options.maxRetrySeconds, backoff * 2);
        retryTimer = emscripten_set_timeout(
            [](void* self) {
                auto* impl = static_cast<Impl*>(self);
                impl->retryTimer = 0;
                impl->Connect();
            },
            backoff * 1000.0, this);
    }

    // Tells the owner nothing: with the socket deleted and the generation raised, no onClosed
    // follows a deliberate stop.
    void Shutdown() {
        stopped = true;
        if (retryTimer) emscripten_clear_timeout(retryTimer);
        if (tickTimer) emscripten_clear_interval(tickTimer);
        retryTimer = tickTimer = 0;
        ++generation;
        open = false;
        Close();
    }
};

WsClient::WsClient(WsUrl url, Handlers handlers, Options options)
    : impl_(std::make_shared<Impl>(std::move(url), std::move(handlers), options)) {}

WsClient::~WsClient() { Stop(); }

// Connect runs within this call, so onClosed can come before Start returns if the browser refuses
// the socket. `started` is never cleared, so a stopped client stays stopped.
void WsClient::Start() {
    if (impl_->started) return;
    impl_->started = true;
    impl_->Connect();
    if (impl_->handlers.onTick && impl_->options.tickSeconds > 0)
        impl_->tickTimer = emscripten_set_interval([](void* self) { static_cast<Impl*>(self)->handlers.onTick(); },
                                                   impl_->options.tickSeconds * 1000.0, impl_.get());
}

void WsClient::Send(std::uint64_t generation, std::string text) {
    if (!impl_->open || generation != impl_->generation) return;
    // Acknowledgements of room frames are bytes, not text.
    const bool binary = IsCompactMessage(text);
    // Bytes are sent with their length, as an acknowledgement may hold zeros; text goes as a C
    // string, which ends at its first NUL.
    const EMSCRIPTEN_RESULT sent = binary ? emscripten_websocket_send_binary(impl_->socket, text.data(), std::uint32_t(text.size()))
                                          : emscripten_websocket_send_utf8_text(impl_->socket, text.c_str());
    if (sent != EMSCRIPTEN_RESULT_SUCCESS) return;  // the close event reports the loss
    ++impl_->counted.messagesSent;
    impl_->counted.bytesSent += text.size();
}

void WsClient::Drop(std::uint64_t generation, std::string reason) {
    if (!impl_->open || generation != impl_->generation || impl_->stopped) return;
    impl_->Failed(reason);
}

// A plain copy is enough, as the counters change on the page's one thread.
WsClient::Traffic WsClient::traffic() const { return impl_->counted; }

void WsClient::Stop() {
    if (!impl_->started || impl_->stopped) return;
    impl_->Shutdown();
}

}  // namespace Velkor
