// A server out of file descriptors waits for one to come free instead of trying to accept as fast
// as it can, and serves again once the flood has gone.
#include "tests/server/server_process.h"
#include "tests/server/test_client.h"
#include "tests/support/test_app.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

namespace Velkor {
namespace {

using velkor::testing::ConnectLoopback;
using velkor::testing::HttpGet;
using velkor::testing::ServerProcess;
using velkor::testing::TempDir;
using velkor::testing::TestClient;

std::size_t OpenDescriptors(pid_t pid) {
    std::error_code ec;
    std::size_t n = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        ++n;
    return n;
}

// The CPU time the process has used, user and system, in clock ticks.
long CpuTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));  // the name may hold spaces
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {  // fields counted as proc(5) counts them
        if (i == 14) utime = std::stol(field);
        if (i == 15) {
            stime = std::stol(field);
            break;
        }
    }
    return utime + stime;
}

double ThreadCpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

TEST(DescriptorLimitTest, AtItsDescriptorLimitTheServerWaitsAndThenServesAgain) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers open a pipe to see whether memory is readable before they check an object's
    // type: in a process out of descriptors that check fails, and ends the server.
    GTEST_SKIP() << "a server built with the sanitizers can't run out of descriptors";
#endif
    TempDir dir;
    ServerProcess server(dir.path() / "data", {"--max-connections-per-address", "100000"});
    const pid_t pid = server.pid();
    const std::size_t limit = OpenDescriptors(pid) + 8;
    const rlimit lowered{limit, limit};
    ASSERT_EQ(::prlimit(pid, RLIMIT_NOFILE, &lowered, nullptr), 0) << "can't lower the server's descriptor limit";

    // More than the server can take: the rest wait in its backlog, and the listening socket stays
    // readable the whole time.
    std::vector<int> flood;
    for (int i = 0; i < 64; ++i) flood.push_back(ConnectLoopback(server.port()));
    bool full = false;
    for (int attempt = 0; attempt < 1000000 && !full; ++attempt) full = OpenDescriptors(pid) >= limit;
    ASSERT_TRUE(full) << "the server never reached its limit of " << limit << " descriptors";

    // This thread and the server compete for the CPU alike: a server that tries again and again
    // takes about as much as this thread's half second, one that waits next to nothing.
    const long before = CpuTicks(pid);
    const double start = ThreadCpuSeconds();
    while (ThreadCpuSeconds() - start < 0.5) {
    }
    const double serverSeconds = static_cast<double>(CpuTicks(pid) - before) / static_cast<double>(::sysconf(_SC_CLK_TCK));
    EXPECT_LT(serverSeconds, 0.15) << "the server spun at its descriptor limit";

    // The flood's connections still in the backlog are taken and found closed first; a device
    // that gives up meanwhile tries again, as a device does.
    for (int fd : flood) ::close(fd);
    bool served = false;
    for (int attempt = 0; attempt < 50 && !served; ++attempt) {
        TestClient device(server.url());
        const auto answer = device.SignIn();  // null when the connection ended first
        served = answer.is_object() && answer.value("ok", false);
    }
    EXPECT_TRUE(served) << "the server did not serve after the flood:\n"
                        << server.Log();
    EXPECT_EQ(HttpGet(server.port(), "/healthz").status, 200);
}

}  // namespace
}  // namespace Velkor
