/*
 * Runs the server program as a child process for the tests and talks plain HTTP to it over
 * loopback sockets. The constructor spawns the child and blocks until its first line of output
 * names the port, which the other calls then rely on. `pid_` is positive only while the child has
 * not been reaped; whichever call reaps it sets -1 and keeps the exit status, so no signal goes to
 * a process id the system may have given away again.
 */
#include "tests/server/server_process.h"

#include <arpa/inet.h>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velkor::testing {

// The caller has to close `stdoutRead` and wait for the child. A program that can't be executed
// still gives a valid pid: the child exits with 127 and the pipe ends without a line.
pid_t Spawn(std::vector<std::string> args, const std::filesystem::path& stderrFile, int& stdoutRead) {
    int out[2];
    if (::pipe(out) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(out[0]);
        ::close(out[1]);
        return -1;
    }
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        // Appending lets several servers started beside the same directory share one log. If the
        // file can't be opened, the child keeps the stderr it inherited.
        const int err = ::open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (err >= 0) ::dup2(err, STDERR_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    // The parent's write end is closed by now, so a child that dies early ends the read instead of
    // leaving it to block.
    stdoutRead = out[0];
    return pid;
}

std::filesystem::path ServerProcess::Program() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "velkor";
}

ServerProcess::ServerProcess(const std::filesystem::path& dataDir, std::vector<std::string> extraArgs,
                             std::uint16_t port)
    : logFile_(dataDir.parent_path() / "server.log") {
    std::vector<std::string> args = {Program().string(), "server", "--bind", "127.0.0.1", "--port", std::to_string(port),
                                     "--data-dir", dataDir.string()};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    int out = -1;
    pid_ = Spawn(std::move(args), logFile_, out);
    if (pid_ < 0) throw std::runtime_error("the server could not be started");
    // The server's one line on stdout names the port it bound.
    std::string line;
    char c = 0;
    while (::read(out, &c, 1) == 1 && c != '\n') line += c;
    ::close(out);
    const auto colon = line.rfind(':');
    if (line.rfind("listening on ", 0) != 0 || colon == std::string::npos) {
        // A constructor that throws runs no destructor, so the child is reaped here.
        Wait();
        throw std::runtime_error("the server did not start: \"" + line + "\"");
    }
    port_ = static_cast<std::uint16_t>(std::stoi(line.substr(colon + 1)));
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) Terminate();
}

// Asks without blocking. Finding the child ended also reaps it, so a later Terminate sends nothing
// and answers from the stored status.
bool ServerProcess::running() {
    if (pid_ <= 0) return false;
    if (::waitpid(pid_, &status_, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
    }
    return true;
}

void ServerProcess::Wait() {
    if (pid_ <= 0) return;
    ::waitpid(pid_, &status_, 0);
    pid_ = -1;
}

// For a child that was already reaped this only reads the stored status, so after Kill it answers
// -1.
int ServerProcess::Terminate() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        Wait();
    }
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

void ServerProcess::Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    Wait();
}

std::string ServerProcess::Log() const {
    std::string all;
    if (FILE* f = std::fopen(logFile_.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) all.append(buf, n);
        std::fclose(f);
    }
    return all;
}

// Binding to port 0 makes the kernel choose a port, which getsockname reads back. It is released
// before returning, so another program may still take it.
std::uint16_t ServerProcess::FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

int ConnectLoopback(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    // Twenty seconds without data make a read fail, which ends the read loops below.
    const timeval patience{20, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads byte by byte so as to stop right at the blank line. If the connection ends earlier, the
// part that came is returned.
std::string HttpHead(std::uint16_t port, const std::string& request) {
    const int fd = ConnectLoopback(port);
    if (fd < 0) return "";
    std::string head;
    if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        char c = 0;
        while (head.find("\r\n\r\n") == std::string::npos && ::recv(fd, &c, 1, 0) == 1) head += c;
    }
    ::close(fd);
    return head;
}

std::string UpgradeRequest(const std::string& target, const std::string& headers) {
    return "GET " + target +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
           "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n" +
           headers + "\r\n";
}

HttpReply HttpGet(std::uint16_t port, const std::string& target) {
    HttpReply reply;
    const int fd = ConnectLoopback(port);
    if (fd < 0) return reply;
    // Asking the server to close the connection lets the read loop take the end of the stream as
    // the end of the body.
    const std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    if (::write(fd, request.data(), request.size()) != static_cast<ssize_t>(request.size())) {
        ::close(fd);
        return reply;
    }
    std::string all;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0) all.append(buf, static_cast<std::size_t>(n));
    ::close(fd);
    // The code starts after the 9 characters of "HTTP/1.1 ", and atoi stops at the next space:
    // "HTTP/1.1 200 OK" gives 200. Without such a line the status stays 0, which tests read as no
    // answer.
    if (all.rfind("HTTP/1.1 ", 0) == 0) reply.status = std::atoi(all.c_str() + 9);
    const auto body = all.find("\r\n\r\n");
    if (body != std::string::npos) reply.body = all.substr(body + 4);
    return reply;
}

}  // namespace velkor::testing
