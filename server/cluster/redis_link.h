#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct redisContext;

namespace Velkor::server {

// Redis can't be reached just now; the next command tries to connect again.
class ClusterUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One answer of Redis, checked for its shape before use: outside data like any other.
struct RedisReply {
    enum class Kind {
        Nil,
        Integer,
        Text,
        Array,
        Status
    };
    Kind kind = Kind::Nil;
    std::int64_t integer = 0;
    std::string text;
    std::vector<RedisReply> elements;
};

// Where a Redis listens: redis://HOST[:PORT] or unix:/path/to/socket. Throws std::invalid_argument
// naming what is wrong.
struct RedisAddress {
    std::string host;  // empty for a socket
    int port = 6379;
    std::string socket;
    static RedisAddress Parse(std::string_view url);
};

// A blocking connection to Redis, for one thread. Every argument goes as its own bulk string,
// never spliced into a command. Throws ClusterUnavailable when Redis is out of reach,
// std::runtime_error when it answers with an error.
class RedisLink {
public:
    explicit RedisLink(RedisAddress address);
    ~RedisLink();
    RedisLink(const RedisLink&) = delete;
    RedisLink& operator=(const RedisLink&) = delete;

    RedisReply Command(const std::vector<std::string>& args);

private:
    void Connect();

    RedisAddress address_;
    redisContext* context_ = nullptr;
};

}  // namespace Velkor::server
