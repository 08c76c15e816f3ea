#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>

namespace velkor::testing {

// A throw-away PostgreSQL (on a free loopback port) and Redis (on a socket only) in a temporary
// folder, started at the first use in a test program and stopped when it ends; never a server the
// machine runs for itself. Throws std::runtime_error with what is missing when they can't start.
class ClusterStores {
public:
    static ClusterStores& Shared();
    // The same with PostgreSQL syncing every commit to disk, as a real one: for benchmarks (the
    // tests run without, as what they check is not PostgreSQL's own durability).
    static ClusterStores& Durable();
    ~ClusterStores();

    // A database of its own for each call, so tests sharing the server see nothing of each other.
    std::string NewDatabase();
    std::string redisUrl() const { return "unix:" + (dir_ / "redis.sock").string(); }

    // For the tests of an outage: the same data and address after a restart.
    void StopPostgres();
    void StartPostgres();
    void StopRedis();
    void StartRedis();

private:
    explicit ClusterStores(bool durable);
    std::string UrlOf(const std::string& database) const;

    std::filesystem::path dir_;
    std::uint16_t postgresPort_ = 0;
    pid_t postgres_ = -1, redis_ = -1;
    int databases_ = 0;
    bool durable_ = false;
};

}  // namespace velkor::testing
