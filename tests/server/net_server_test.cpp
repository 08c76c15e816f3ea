// The network layer on its own: what a round of handlers queues reaches the device whole, in order,
// before the close that follows it, and the queue limit holds however the sends are spread.
#include "server/net/net_server.h"

#include "tests/server/test_client.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>

namespace Velkor::server {
namespace {

using velkor::testing::TestClient;

constexpr auto kPatience = std::chrono::seconds(60);  // generous: a busy machine under the sanitizers

std::string Numbered(int i, std::size_t padding) { return nlohmann::json{{"n", i}, {"pad", std::string(padding, '.')}}.dump(); }

// The numbered texts a device got, in the order it got them, up to the close.
void ExpectNumbered(TestClient& device, int count, std::size_t padding) {
    for (int i = 0; i < count; ++i) {
        const auto text = device.AnyAnswer();
        ASSERT_TRUE(text) << "text " << i << " did not come";
        ASSERT_EQ(text->value("n", -1), i);
        ASSERT_EQ(text->value("pad", "").size(), padding) << "text " << i;
    }
    EXPECT_FALSE(device.AnyAnswer()) << "more texts than were sent";
}

// Answers by script. "burst <n> <padding>": n numbered texts from one handler, then a close.
// "everyone <n> <padding>": the same to every open connection, in one round.
// "flood <n> <bytes>": n texts, each from a handler of its own, so they spread over rounds.
class ScriptedHandler : public NetHandler {
public:
    NetServer* net = nullptr;

    void OnOpen(ConnectionId id, const std::string&) override {
        std::lock_guard lock(mutex_);
        open_.push_back(id);
        changed_.notify_all();
    }
    void OnMessage(ConnectionId id, std::string text) override {
        std::istringstream in(text);
        std::string what;
        int count = 0;
        std::size_t bytes = 0;
        in >> what >> count >> bytes;
        if (what == "burst" || what == "everyone") {
            std::vector<ConnectionId> to{id};
            if (what == "everyone") {
                std::lock_guard lock(mutex_);
                to = open_;
            }
            for (const ConnectionId c : to)
                for (int i = 0; i < count; ++i) net->Send(c, Numbered(i, bytes));
            // A close sends at once what waits: the closes come in a later round.
            net->Post([this, to] {
                for (const ConnectionId c : to) net->Close(c, CloseKind::Normal, "that was all");
            });
        } else if (what == "flood") {
            Flood(id, count, bytes);
        }
    }
    void OnClosed(ConnectionId id, const std::string& reason) override {
        std::lock_guard lock(mutex_);
        closed_[id] = reason;
        changed_.notify_all();
    }
    HttpAnswer OnHttpGet(const std::string&) override { return {}; }
    void OnStopRequested() override {}

    bool WaitOpened(std::size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kPatience, [&] { return open_.size() >= count; });
    }
    bool WaitFlooded() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kPatience, [&] { return flooded_; });
    }
    std::optional<std::string> WaitClosed(ConnectionId id) {
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, kPatience, [&] { return closed_.count(id) > 0; })) return std::nullopt;
        return closed_[id];
    }

private:
    void Flood(ConnectionId id, int remaining, std::size_t bytes) {
        if (remaining == 0) {
            std::lock_guard lock(mutex_);
            flooded_ = true;
            changed_.notify_all();
            return;
        }
        net->Send(id, std::string(bytes, 'x'));
        net->Post([this, id, remaining, bytes] { Flood(id, remaining - 1, bytes); });
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<ConnectionId, std::string> closed_;
    std::vector<ConnectionId> open_;
    bool flooded_ = false;
};

// A NetServer on a thread of its own, as the server runs it.
class RunningNet {
public:
    explicit RunningNet(NetLimits limits) : net_(handler, limits) {
        handler.net = &net_;
        port_ = net_.Listen("127.0.0.1", 0);
        thread_ = std::thread([this] { net_.Run(); });
    }
    ~RunningNet() {
        net_.Stop();
        thread_.join();
    }
    std::string url() const { return "ws://127.0.0.1:" + std::to_string(port_); }
    std::uint16_t port() const { return port_; }

    ScriptedHandler handler;

private:
    NetServer net_;
    std::uint16_t port_ = 0;
    std::thread thread_;
};

struct BurstCase {
    const char* name;
    int count;
    std::size_t bytes;  // of padding in each
};

class NetServerBurstTest : public ::testing::TestWithParam<BurstCase> {};

TEST_P(NetServerBurstTest, EveryTextArrivesWholeAndInOrderBeforeTheClose) {
    const BurstCase c = GetParam();
    NetLimits limits;
    limits.maxQueuedBytes = 64 * 1024 * 1024;  // the whole burst may wait
    RunningNet net(limits);
    TestClient device(net.url());
    device.SendRaw("burst " + std::to_string(c.count) + " " + std::to_string(c.bytes));
    const auto reason = device.WaitClosed();
    ASSERT_TRUE(reason) << "the server fell silent for a minute before closing";
    EXPECT_NE(reason->find("that was all"), std::string::npos) << *reason;
    ExpectNumbered(device, c.count, c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Bursts, NetServerBurstTest,
                         ::testing::Values(BurstCase{"OneShortText", 1, 10},
                                           BurstCase{"ManyShortTexts", 2000, 40},
                                           // larger than the frames a text is cut into, and than
                                           // the socket takes at once
                                           BurstCase{"ManyLongTexts", 200, 100 * 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CloseFrame {
    int code = 0;
    std::string reason;
};

// A device that opens the WebSocket by hand and then reads nothing until it is told to.
class SlowDevice {
public:
    explicit SlowDevice(std::uint16_t port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        const int small = 4096;  // so the server's side fills early
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        const timeval patience{std::chrono::seconds(kPatience).count(), 0};  // a server that never answers fails the test
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0;
        SendAll(
            "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
            "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
        // The server's answer to the upgrade is the last thing this device reads.
        std::string answer;
        char c = 0;
        while (connected_ && answer.find("\r\n\r\n") == std::string::npos && ::recv(fd_, &c, 1, 0) == 1) answer += c;
        upgraded_ = answer.rfind("HTTP/1.1 101", 0) == 0;
    }
    ~SlowDevice() { Hang(); }
    bool upgraded() const { return upgraded_; }

    // One masked text frame, as a device must send it.
    void SendText(const std::string& text) {
        const unsigned char mask[4] = {1, 2, 3, 4};
        std::string frame{'\x81', static_cast<char>(0x80 | text.size())};
        frame.append(reinterpret_cast<const char*>(mask), 4);
        for (std::size_t i = 0; i < text.size(); ++i) frame.push_back(static_cast<char>(text[i] ^ mask[i % 4]));
        SendAll(frame);
    }
    // Reads every frame up to the close frame, the texts into `texts`; none if the connection ends
    // before it.
    std::optional<CloseFrame> ReadUntilClose(std::vector<std::string>* texts = nullptr) {
        std::string text;
        for (;;) {
            std::string head;
            if (!Read(2, head)) return std::nullopt;
            std::size_t length = static_cast<unsigned char>(head[1]) & 0x7f;
            const std::size_t extra = length == 126 ? 2 : length == 127 ? 8
                                                                        : 0;
            if (extra > 0) {
                std::string ext;
                if (!Read(extra, ext)) return std::nullopt;
                length = 0;
                for (char b : ext) length = length << 8 | static_cast<unsigned char>(b);
            }
            std::string payload;
            if (!Read(length, payload)) return std::nullopt;
            const int opcode = head[0] & 0x0f;
            if (opcode == 0x8 && payload.size() >= 2)
                return CloseFrame{static_cast<unsigned char>(payload[0]) << 8 | static_cast<unsigned char>(payload[1]),
                                  payload.substr(2)};
            if (opcode != 0x1 && opcode != 0x0) continue;
            text += payload;
            if ((head[0] & 0x80) != 0 && texts) texts->push_back(std::exchange(text, std::string()));
        }
    }
    void Hang() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    bool Read(std::size_t bytes, std::string& into) {
        into.resize(bytes);
        for (std::size_t got = 0; got < bytes;) {
            const auto n = ::recv(fd_, into.data() + got, bytes - got, 0);
            if (n <= 0) return false;
            got += static_cast<std::size_t>(n);
        }
        return true;
    }
    void SendAll(const std::string& bytes) {
        for (std::size_t sent = 0; connected_ && sent < bytes.size();) {
            const auto n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<std::size_t>(n);
        }
    }
    int fd_;
    bool connected_ = false;
    bool upgraded_ = false;
};

// A round that writes to many connections is written by several threads: every device still gets
// its texts whole and in order before its close. Half the devices read nothing until the texts are
// sent, on small buffers, so their sockets fill and take only part of a round's bytes.
class NetServerManyDevicesTest : public ::testing::TestWithParam<BurstCase> {};

TEST_P(NetServerManyDevicesTest, ARoundThatWritesToManyDevicesReachesEachWholeAndInOrder) {
    const BurstCase c = GetParam();
    NetLimits limits;
    limits.maxQueuedBytes = 64 * 1024 * 1024;
    limits.sendThreads = 3;
    limits.parallelSendsFrom = 2;  // so that a few devices show it
    RunningNet net(limits);
    std::vector<std::unique_ptr<TestClient>> readers;
    std::vector<std::unique_ptr<SlowDevice>> slow;
    for (int i = 0; i < 3; ++i) {
        readers.push_back(std::make_unique<TestClient>(net.url()));
        slow.push_back(std::make_unique<SlowDevice>(net.port()));
        ASSERT_TRUE(slow.back()->upgraded());
    }
    ASSERT_TRUE(net.handler.WaitOpened(readers.size() + slow.size()));
    readers.front()->SendRaw("everyone " + std::to_string(c.count) + " " + std::to_string(c.bytes));
    for (auto& device : readers) {
        const auto reason = device->WaitClosed();
        ASSERT_TRUE(reason) << "the server fell silent for a minute before closing";
        EXPECT_NE(reason->find("that was all"), std::string::npos) << *reason;
        ExpectNumbered(*device, c.count, c.bytes);
    }
    for (auto& device : slow) {
        std::vector<std::string> texts;
        const auto close = device->ReadUntilClose(&texts);
        ASSERT_TRUE(close) << "the connection ended without a close";
        EXPECT_EQ(close->reason, "that was all");
        ASSERT_EQ(texts.size(), static_cast<std::size_t>(c.count));
        for (int i = 0; i < c.count; ++i) EXPECT_EQ(texts[i], Numbered(i, c.bytes)) << "text " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Rounds, NetServerManyDevicesTest,
                         ::testing::Values(BurstCase{"ShortTexts", 50, 40},
                                           // 6 MB each: more than a socket holds
                                           BurstCase{"LongTexts", 60, 100 * 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

// The texts spread over many rounds, so the limit must count what waits in every layer; and the
// device reads again afterwards, so the write that was under way when the limit was passed ends.
TEST(NetServerLimitTest, ADeviceThatFallsBehindIsClosedWithTheReasonAndTheServerGoesOn) {
    NetLimits limits;
    limits.maxQueuedBytes = 1024 * 1024;
    RunningNet net(limits);
    SlowDevice device(net.port());
    ASSERT_TRUE(device.upgraded());
    // 80 MB, far past the limit and what the sockets hold, in texts each written in one frame
    device.SendText("flood 20000 4000");
    ASSERT_TRUE(net.handler.WaitFlooded());
    const auto close = device.ReadUntilClose();
    ASSERT_TRUE(close);
    EXPECT_EQ(close->code, 1008);
    EXPECT_EQ(close->reason, "the device reads too slowly");
    device.Hang();
    EXPECT_EQ(net.handler.WaitClosed(1), "the device reads too slowly");
    // Still serving.
    TestClient next(net.url());
    next.SendRaw("burst 1 10");
    ASSERT_TRUE(next.WaitClosed());
    ExpectNumbered(next, 1, 10);
}

}  // namespace
}  // namespace Velkor::server
