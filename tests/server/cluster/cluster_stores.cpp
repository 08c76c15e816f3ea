/*
 * Runs a private PostgreSQL and Redis as child processes in one temporary folder and hands out a
 * new database for each request. Construction checks the programs, makes the folder, runs initdb
 * to its end, then starts both servers and waits until each answers. Start forks and executes,
 * AwaitReady polls, and Stop interrupts and reaps; the public start and stop methods are built
 * from these, so an outage in a test takes the same path as normal startup and shutdown. The
 * process ids are -1 while a server is stopped.
 */
#include "tests/server/cluster/cluster_stores.h"

#include "tests/server/server_process.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <libpq-fe.h>
#include <memory>
#include <pwd.h>
#include <signal.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace velkor::testing {
namespace {

const std::filesystem::path kPostgresBin = "/usr/lib/postgresql/15/bin";
const std::filesystem::path kRedisServer = "/usr/bin/redis-server";
constexpr auto kStartPatience = std::chrono::seconds(60);

// PostgreSQL refuses to run as root: its programs run as the user the package made.
struct Account {
    uid_t uid;
    gid_t gid;
};

// Looked up by name, as the numeric ids differ between machines.
Account PostgresUser() {
    const passwd* user = ::getpwnam("postgres");
    if (!user) throw std::runtime_error("no user \"postgres\": tools/deps.sh installs postgresql-15");
    return {user->pw_uid, user->pw_gid};
}

void RequireProgram(const std::filesystem::path& program, const char* package) {
    if (::access(program.c_str(), X_OK) != 0)
        throw std::runtime_error(program.string() + " is missing: tools/deps.sh installs " + package);
}

// Starts `args` as `as` (or as ourselves), its output appended to `log`; it ends with the test program.
pid_t Start(std::vector<std::string> args, const std::filesystem::path& log, const Account* as) {
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("can't fork");
    if (pid == 0) {
        // Opened before the change of user, so the log is created with our rights, and the program
        // inherits it as its output.
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (out >= 0) {
            ::dup2(out, STDOUT_FILENO);
            ::dup2(out, STDERR_FILENO);
        }
        // The group goes first: once the user id is given up, the process may no longer change its
        // group. The death signal below is set after both, because Linux clears it when a process
        // changes its credentials.
        if (as && (::setgid(as->gid) != 0 || ::setuid(as->uid) != 0)) ::_exit(126);
        ::prctl(PR_SET_PDEATHSIG, SIGINT);
        // execv wants a null-terminated array of writable pointers; they point into `args`, which
        // the child has as its own copy.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    // Returned before the program is known to run: a failed execv shows only later, as exit status
    // 127.
    return pid;
}

int WaitFor(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

// Doesn't block: waitpid with WNOHANG returns 0 while the child runs, and its pid once it has
// ended, which also reaps it.
bool Ended(pid_t pid) {
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) == pid;
}

// Returns only once the process is gone, so its port and files are free for a restart. Resetting
// the caller's pid makes a second call do nothing, as when the destructor follows a test that
// stopped the server itself.
void Stop(pid_t& pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGINT);  // PostgreSQL's fast shutdown; Redis ends on it too
    WaitFor(pid);
    pid = -1;
}

// Waits, as long as it keeps running, until `ready` says it answers.
template <typename Ready>
void AwaitReady(pid_t pid, const std::filesystem::path& log, const char* what, Ready&& ready) {
    const auto until = std::chrono::steady_clock::now() + kStartPatience;
    while (!ready()) {
        // A program that ended can never become ready, so it fails at once rather than after the
        // full 60 seconds.
        if (Ended(pid) || std::chrono::steady_clock::now() > until)
            throw std::runtime_error(std::string(what) + " did not start; see " + log.string());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// An accepted connection counts as an answer; no command is sent.
bool RedisAnswers(const std::filesystem::path& socket) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", socket.c_str());
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

// Built at the first call and destroyed at normal program exit. If the constructor throws, nothing
// is kept and the next call tries again.
ClusterStores& ClusterStores::Shared() {
    static std::unique_ptr<ClusterStores> stores(new ClusterStores(false));
    return *stores;
}

ClusterStores& ClusterStores::Durable() {
    static std::unique_ptr<ClusterStores> stores(new ClusterStores(true));
    return *stores;
}

ClusterStores::ClusterStores(bool durable) : durable_(durable) {
    RequireProgram(kPostgresBin / "initdb", "postgresql-15");
    RequireProgram(kPostgresBin / "postgres", "postgresql-15");
    RequireProgram(kRedisServer, "redis-server");
    const Account postgres = PostgresUser();
    // mkdtemp replaces the six X in place, so `pattern` holds the real path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "velkor-cluster-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("can't make a temporary folder");
    dir_ = pattern;
    // mkdtemp lets only the owner in, and initdb, running as postgres, has to create "pg" inside.
    if (::chown(dir_.c_str(), postgres.uid, postgres.gid) != 0) throw std::runtime_error("can't hand the folder to postgres");
    const pid_t initdb = Start({(kPostgresBin / "initdb").string(), "-D", (dir_ / "pg").string(), "-A", "trust", "-U",
                                "velkor", "--no-sync", "-E", "UTF8", "--locale=C"},
                               dir_ / "initdb.log", &postgres);
    if (const int status = WaitFor(initdb); !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("initdb failed; see " + (dir_ / "initdb.log").string());
    // A port free when picked may be taken by another test program before PostgreSQL binds it.
    for (int attempt = 1;; ++attempt) {
        postgresPort_ = ServerProcess::FreePort();
        try {
            StartPostgres();
            break;
        } catch (const std::runtime_error&) {
            // A server still starting when the patience ran out has to be gone before the next
            // attempt, as a data folder serves one PostgreSQL at a time. The fifth failure goes to
            // the caller.
            Stop(postgres_);
            if (attempt == 5) throw;
        }
    }
    StartRedis();
}

// The servers stop before their folder is removed; the error code keeps a failed removal from
// throwing out of the destructor.
ClusterStores::~ClusterStores() {
    StopRedis();
    StopPostgres();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

// Uses the folder and port chosen at construction, so URLs handed out earlier stay valid after a
// restart.
void ClusterStores::StartPostgres() {
    const Account postgres = PostgresUser();
    postgres_ = Start({(kPostgresBin / "postgres").string(), "-D", (dir_ / "pg").string(), "-k", dir_.string(), "-p",
                       std::to_string(postgresPort_), "-c", "listen_addresses=127.0.0.1", "-c",
                       durable_ ? "fsync=on" : "fsync=off"},
                      dir_ / "postgres.log", &postgres);
    const std::string info = "host=127.0.0.1 port=" + std::to_string(postgresPort_) + " dbname=postgres user=velkor";
    // PQping reports OK only when the server accepts connections, not while it is still starting
    // up or recovering.
    AwaitReady(postgres_, dir_ / "postgres.log", "PostgreSQL", [&] { return PQping(info.c_str()) == PQPING_OK; });
}

void ClusterStores::StopPostgres() { Stop(postgres_); }

void ClusterStores::StartRedis() {
    const auto socket = dir_ / "redis.sock";
    // Port 0 turns TCP off, leaving the socket. With snapshots and the append-only file off, the
    // data lives in memory and a restart begins empty.
    redis_ = Start({kRedisServer.string(), "--port", "0", "--unixsocket", socket.string(), "--save", "", "--appendonly",
                    "no", "--dir", dir_.string()},
                   dir_ / "redis.log", nullptr);
    AwaitReady(redis_, dir_ / "redis.log", "Redis", [&] { return RedisAnswers(socket); });
}

void ClusterStores::StopRedis() { Stop(redis_); }

std::string ClusterStores::UrlOf(const std::string& database) const {
    return "postgresql://velkor@127.0.0.1:" + std::to_string(postgresPort_) + "/" + database;
}

std::string ClusterStores::NewDatabase() {
    // Process 4711 gets t4711_1, then t4711_2. The leading letter matters, as an unquoted SQL name
    // can't begin with a digit.
    const std::string name = "t" + std::to_string(::getpid()) + "_" + std::to_string(++databases_);
    const std::string info = "host=127.0.0.1 port=" + std::to_string(postgresPort_) + " dbname=postgres user=velkor";
    // libpq returns a handle even for a failed connection: it holds the error text and has to be
    // finished all the same.
    std::unique_ptr<PGconn, decltype(&PQfinish)> admin(PQconnectdb(info.c_str()), &PQfinish);
    if (PQstatus(admin.get()) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(admin.get()));
    // The name is ours, made of letters and digits.
    std::unique_ptr<PGresult, decltype(&PQclear)> made(PQexec(admin.get(), ("CREATE DATABASE " + name).c_str()), &PQclear);
    if (PQresultStatus(made.get()) != PGRES_COMMAND_OK) throw std::runtime_error(PQresultErrorMessage(made.get()));
    return UrlOf(name);
}

}  // namespace velkor::testing
