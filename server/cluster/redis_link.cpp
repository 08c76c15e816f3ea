/*
 * A blocking Redis client over hiredis that connects at the first command and again after a
 * failure. Command sends the arguments, copies the answer into a RedisReply that owns its memory,
 * and frees the hiredis one. A lost connection and an error answer part ways here: the first drops
 * the connection and throws ClusterUnavailable, the second throws a plain runtime_error and keeps
 * the connection.
 */
#include "server/cluster/redis_link.h"

#include <charconv>
#include <hiredis.h>
#include <signal.h>

namespace Velkor::server {
namespace {

constexpr timeval kPatience{2, 0};    // to connect, and for each answer
constexpr std::size_t kMaxDepth = 8;  // of nested arrays in an answer we read

// Copies one answer and, for an array, its elements in turn. The outermost array is at depth 0, so
// eight nested arrays pass and a ninth throws. An error throws wherever it sits in the answer, and
// types not listed, nil among them, come out as Nil.
RedisReply Copy(const redisReply& r, std::size_t depth) {
    RedisReply out;
    switch (r.type) {
        case REDIS_REPLY_INTEGER:
            out.kind = RedisReply::Kind::Integer;
            out.integer = r.integer;
            break;
        case REDIS_REPLY_STRING:
            out.kind = RedisReply::Kind::Text;
            // The length is passed because Redis strings may hold zero bytes.
            out.text.assign(r.str, r.len);
            break;
        case REDIS_REPLY_STATUS:
            out.kind = RedisReply::Kind::Status;
            out.text.assign(r.str, r.len);
            break;
        case REDIS_REPLY_ARRAY:
            if (depth >= kMaxDepth) throw std::runtime_error("Redis answered with arrays nested too deep");
            out.kind = RedisReply::Kind::Array;
            for (std::size_t i = 0; i < r.elements; ++i) out.elements.push_back(Copy(*r.element[i], depth + 1));
            break;
        case REDIS_REPLY_ERROR: throw std::runtime_error("Redis refused a command: " + std::string(r.str, r.len));
        default: break;
    }
    return out;
}

// A write to a connection Redis has closed raises SIGPIPE, which would end the process: held back
// on this thread while a command runs, and one it raised taken away unseen, as libpq does.
class NoBrokenPipeSignal {
public:
    NoBrokenPipeSignal() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        // Noted before blocking: a SIGPIPE already waiting belongs to someone else and must still
        // be there afterwards.
        wasPending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
    }
    ~NoBrokenPipeSignal() {
        sigset_t pending;
        sigpending(&pending);
        if (!wasPending_ && sigismember(&pending, SIGPIPE) == 1) {
            const timespec none{0, 0};
            // A zero timeout takes the signal without waiting. It has to go before the old mask
            // returns, or it would be delivered at that moment.
            sigtimedwait(&pipe_, nullptr, &none);
        }
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }

private:
    sigset_t pipe_, old_;
    bool wasPending_ = false;
};

}  // namespace

RedisAddress RedisAddress::Parse(std::string_view url) {
    RedisAddress a;
    if (url.starts_with("unix:")) {
        a.socket = std::string(url.substr(5));
        if (a.socket.starts_with("//")) a.socket.erase(0, 2);
        if (a.socket.empty() || a.socket.front() != '/') throw std::invalid_argument("a unix: address names a socket's whole path");
        return a;
    }
    if (!url.starts_with("redis://")) throw std::invalid_argument("a cluster is named by redis://HOST:PORT or unix:/path");
    std::string_view rest = url.substr(8);
    if (const auto slash = rest.find('/'); slash != std::string_view::npos) rest = rest.substr(0, slash);
    if (rest.find('@') != std::string_view::npos)
        throw std::invalid_argument("a password for Redis is not taken in the URL: use a socket or a trusted network");
    const auto colon = rest.rfind(':');
    // Without a colon, npos makes this the whole text and the port keeps its default of 6379.
    a.host = std::string(rest.substr(0, colon));
    if (colon != std::string_view::npos) {
        const auto digits = rest.substr(colon + 1);
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), a.port);
        // The end check refuses trailing characters, as in "6380x", which from_chars alone would
        // read as 6380.
        if (ec != std::errc() || end != digits.data() + digits.size() || a.port < 1 || a.port > 65535)
            throw std::invalid_argument("the Redis port is a number from 1 to 65535");
    }
    if (a.host.empty()) throw std::invalid_argument("the Redis URL names no host");
    return a;
}

RedisLink::RedisLink(RedisAddress address) : address_(std::move(address)) {}

RedisLink::~RedisLink() {
    if (context_) redisFree(context_);
}

void RedisLink::Connect() {
    if (context_) redisFree(context_);
    context_ = address_.socket.empty() ? redisConnectWithTimeout(address_.host.c_str(), address_.port, kPatience)
                                       : redisConnectUnixWithTimeout(address_.socket.c_str(), kPatience);
    if (!context_ || context_->err) {
        // The reason is copied out before the context that holds its text is freed.
        const std::string why = context_ ? context_->errstr : "out of memory";
        if (context_) redisFree(context_);
        context_ = nullptr;
        throw ClusterUnavailable("the cluster's Redis is unavailable: " + why);
    }
    // The connect timeout covers connecting only; this sets the limit for each read and write
    // after it.
    redisSetTimeout(context_, kPatience);
}

RedisReply RedisLink::Command(const std::vector<std::string>& args) {
    // Declared first so that it covers connecting, sending and every way out, exceptions included.
    const NoBrokenPipeSignal quiet;
    if (!context_) Connect();
    std::vector<const char*> argv;
    std::vector<std::size_t> lengths;
    for (const auto& a : args) {
        // These pointers lead into args, which outlives the call. Explicit lengths let an argument
        // hold spaces or zero bytes unchanged.
        argv.push_back(a.data());
        lengths.push_back(a.size());
    }
    auto* reply = static_cast<redisReply*>(redisCommandArgv(context_, static_cast<int>(argv.size()), argv.data(), lengths.data()));
    if (!reply) {
        // The connection is of no further use: the next command makes a new one.
        const std::string why = context_->errstr;
        // A timeout ends here too. Keeping the connection could let a late answer be read as the
        // next command's. The command isn't sent again, and the caller can't tell whether Redis
        // carried it out.
        redisFree(context_);
        context_ = nullptr;
        throw ClusterUnavailable("the cluster's Redis is unavailable: " + why);
    }
    // Owned before copying, since Copy throws on an error answer and the reply must still be
    // freed.
    std::unique_ptr<redisReply, decltype(&freeReplyObject)> owned(reply, &freeReplyObject);
    return Copy(*reply, 0);
}

}  // namespace Velkor::server
