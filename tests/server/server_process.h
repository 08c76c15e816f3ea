#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace velkor::testing {

// A real `velkor server` on a free loopback port, in a directory the test owns. Stopped (SIGTERM)
// when it goes out of scope.
class ServerProcess {
public:
    // Its log goes to `dataDir`/../server.log. Port 0: any free one.
    ServerProcess(const std::filesystem::path& dataDir, std::vector<std::string> extraArgs = {}, std::uint16_t port = 0);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    std::uint16_t port() const { return port_; }
    pid_t pid() const { return pid_; }  // -1 once it has ended
    std::string url() const { return "ws://127.0.0.1:" + std::to_string(port_); }
    bool running();
    // SIGTERM, then waits; answers the exit status (-1 when it was killed by a signal).
    int Terminate();
    void Kill();  // SIGKILL: no chance to tidy up

    // The program beside the test binary.
    static std::filesystem::path Program();
    // The log the server wrote so far.
    std::string Log() const;
    // A loopback port nothing listens on (right now).
    static std::uint16_t FreePort();

private:
    void Wait();

    pid_t pid_ = -1;
    int status_ = 0;
    std::uint16_t port_ = 0;
    std::filesystem::path logFile_;
};

// Starts `args` (the program first) with its stdout on a pipe, whose read end `stdoutRead` gets,
// and its stderr appended to `stderrFile`; -1 when it can't.
pid_t Spawn(std::vector<std::string> args, const std::filesystem::path& stderrFile, int& stdoutRead);

// A plain HTTP GET of `target` on the loopback port: the status line's code and the body.
struct HttpReply {
    int status = 0;
    std::string body;
};
HttpReply HttpGet(std::uint16_t port, const std::string& target);

// A TCP connection to the loopback port, or -1; a read on it gives up after a generous wait
// rather than hang the test.
int ConnectLoopback(std::uint16_t port);
// Sends `request` on a connection of its own and answers the head of the answer, up to its blank
// line; an empty text when the server closed before answering.
std::string HttpHead(std::uint16_t port, const std::string& request);
// The request that opens a WebSocket at `target`, with `headers` ("Name: value\r\n" each) added.
std::string UpgradeRequest(const std::string& target, const std::string& headers = "");

}  // namespace velkor::testing
