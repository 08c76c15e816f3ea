/*
 * Plays a WebSocket server on a loopback port. The constructor listens, then starts one thread,
 * which accepts a connection, records each message as JSON and does what the script's answer says;
 * it takes the next connection only when that one ends. The script runs on that thread while the
 * test reads the record from its own, so one mutex covers the record, the stored values and the
 * live socket.
 */
#include "tests/server/fake_server.h"

#include "engine/util/bounded_json.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <sys/socket.h>
#include <utility>  // before Asio: Boost 1.74 uses std::exchange without including it

namespace velkor::testing {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using nlohmann::json;

}  // namespace

// Copies the request's id so that the device can match the answer; a request without one, or one
// that is no object, gets an answer without id.
FakeAnswer FakeAnswer::Ok(const json& request, json result) {
    json answer = {{"ok", true}, {"result", std::move(result)}};
    if (request.is_object() && request.contains("id")) answer["id"] = request["id"];
    return Text(answer.dump());
}

// `script` and `options` are set before the thread starts and stay as they are, so they need no
// lock; `stop` is atomic because the loops test it without one.
struct FakeServer::Impl {
    Script script;
    Options options;
    asio::io_context ioc;
    tcp::acceptor acceptor{ioc};
    std::atomic<bool> stop{false};
    mutable std::mutex mutex;
    int liveSocket = -1;  // the connection being served, for the stopping thread to wake
    std::vector<json> requests;
    std::map<std::string, json> values;
    std::thread thread;

    void Serve(FakeServer& owner) {
        while (!stop) {
            tcp::socket socket(ioc);
            beast::error_code ec;
            acceptor.accept(socket, ec);
            if (ec || stop) return;
            {
                std::lock_guard lock(mutex);
                liveSocket = socket.native_handle();
            }
            ServeConnection(owner, socket);
            // Cleared and closed under one lock, so the destructor can't shut down a descriptor
            // number that is closed and perhaps in use again.
            std::lock_guard lock(mutex);
            liveSocket = -1;
            socket.close(ec);
        }
    }

    void ServeConnection(FakeServer& owner, tcp::socket& socket) {
        beast::error_code ec;
        if (options.silentHandshake) {
            char scratch[4096];
            while (!ec) socket.read_some(asio::buffer(scratch), ec);
            return;
        }
        websocket::stream<tcp::socket&> ws(socket);
        ws.read_message_max(64 * 1024 * 1024);
        ws.accept(ec);
        while (!ec && !stop) {
            beast::flat_buffer buffer;
            ws.read(buffer, ec);
            if (ec) return;
            const json request = engine::ParseBoundedJson(beast::buffers_to_string(buffer.data()));
            {
                std::lock_guard lock(mutex);
                requests.push_back(request);
            }
            // Called with the mutex free: the script may call Honest, Requests or Count, which
            // lock it themselves and would otherwise block for ever. The request is already
            // recorded, so Count includes it.
            const FakeAnswer answer = script(owner, request);
            switch (answer.kind) {
                case FakeAnswer::Kind::Text:
                case FakeAnswer::Kind::Binary:
                    ws.binary(answer.kind == FakeAnswer::Kind::Binary);
                    // Each frame is a message of its own, so one answer can carry a reply and the
                    // events after it.
                    for (const auto& frame : answer.frames) ws.write(asio::buffer(frame), ec);
                    break;
                case FakeAnswer::Kind::Nothing: break;
                case FakeAnswer::Kind::Drop: socket.shutdown(tcp::socket::shutdown_both, ec); return;
                // Only sets the option: with a linger time of zero, the close in Serve sends the
                // RST.
                case FakeAnswer::Kind::Reset: socket.set_option(asio::socket_base::linger(true, 0), ec); return;
            }
        }
    }
};

FakeServer::FakeServer(Script script) : FakeServer(std::move(script), Options{}) {}

FakeServer::FakeServer(Script script, Options options) : impl_(std::make_unique<Impl>()) {
    impl_->script = std::move(script);
    impl_->options = options;
    impl_->acceptor.open(tcp::v4());
    impl_->acceptor.set_option(asio::socket_base::reuse_address(true));
    // Port 0 lets the system pick a free one, read back below for url().
    impl_->acceptor.bind(tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    impl_->acceptor.listen();
    port_ = impl_->acceptor.local_endpoint().port();
    impl_->thread = std::thread([this] { impl_->Serve(*this); });
}

// Sets `stop` first so that the woken thread finds it, and joins before `impl_`, which the thread
// uses, is freed.
FakeServer::~FakeServer() {
    impl_->stop = true;
    {
        // Wakes the blocking accept and read: a listening socket shut down fails its accept.
        std::lock_guard lock(impl_->mutex);
        ::shutdown(impl_->acceptor.native_handle(), SHUT_RDWR);
        if (impl_->liveSocket >= 0) ::shutdown(impl_->liveSocket, SHUT_RDWR);
    }
    impl_->thread.join();
}

std::vector<json> FakeServer::Requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

int FakeServer::Count(const std::string& op) const {
    std::lock_guard lock(impl_->mutex);
    int n = 0;
    // A message that is no object is skipped, since value() throws on one.
    for (const auto& r : impl_->requests)
        if (r.is_object() && r.value("op", "") == op) ++n;
    return n;
}

FakeAnswer FakeServer::Honest(const json& request) {
    const std::string op = request.is_object() ? request.value("op", "") : "";
    if (op == "signIn") {
        const std::string token = request.contains("token") ? request["token"].get<std::string>() : "fake-token";
        return FakeAnswer::Ok(request, {{"userId", "fake-user"}, {"token", token}, {"displayName", ""}});
    }
    if (op == "call") {
        if (request.value("name", "") == "getTime")
            return FakeAnswer::Ok(request, {{"data", {{"isoFormat", "2027-01-02T12:00:00.0000000Z"}}}});
        return FakeAnswer::Ok(request, {{"data", nullptr}});
    }
    std::lock_guard lock(impl_->mutex);
    const std::string path = request.value("path", "");
    if (op == "get") {
        // Paths match as whole strings: after a set of "a/b", a get of "a" answers null, as for a
        // path never set.
        auto it = impl_->values.find(path);
        return FakeAnswer::Ok(request, {{"value", it == impl_->values.end() ? json() : it->second}});
    }
    if (op == "set") {
        impl_->values[path] = request.contains("value") ? request["value"] : json();
        return FakeAnswer::Ok(request, json::object());
    }
    if (op == "query") return FakeAnswer::Ok(request, {{"children", json::array()}});
    return FakeAnswer::Ok(request, json::object());
}

}  // namespace velkor::testing
