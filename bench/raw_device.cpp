/*
 * Plays a WebSocket client over a plain loopback socket, building and reading the frames by hand.
 * Connect dials and upgrades, and Send writes one masked frame. On the receiving side Fill appends
 * raw bytes to a buffer and NextMessage cuts whole messages out of it; Receive, Drain and Request
 * are loops over those two. A failed write, a read error or a close from the server closes the
 * descriptor and empties the buffers, so callers have to check the result before going on.
 */
#include "bench/raw_device.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace velkor::bench {
namespace {

using Clock = std::chrono::steady_clock;

int Dial(std::uint16_t port, const std::string& source) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // The source port stays 0, so the system picks one. If source is no IPv4 address, or the bind
    // fails, the connection goes out from the system's default address.
    sockaddr_in from{};
    from.sin_family = AF_INET;
    // Another loopback address than the good devices' 127.0.0.1, when the system lets us bind it.
    if (::inet_pton(AF_INET, source.c_str(), &from.sin_addr) == 1) ::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        ::close(fd);
        return -1;
    }
    // Sends small frames at once instead of letting the kernel hold them back to join them with
    // later ones.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        // send may take only part of the data, so the loop goes on from where it stopped.
        // MSG_NOSIGNAL turns a connection closed by the peer into an error here instead of a
        // SIGPIPE that would end the process.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

// The source is left with -1, so two devices do not hold, and later close, the same descriptor.
RawDevice::RawDevice(RawDevice&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), in_(std::move(other.in_)), partial_(std::move(other.partial_)) {}

RawDevice& RawDevice::operator=(RawDevice&& other) noexcept {
    if (this != &other) {
        // The connection held so far is closed first; overwriting fd_ would leak it.
        Close();
        fd_ = std::exchange(other.fd_, -1);
        in_ = std::move(other.in_);
        partial_ = std::move(other.partial_);
    }
    return *this;
}

void RawDevice::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    // Leftover bytes would be read as the start of the next connection's stream. It also means
    // that messages received but not yet taken are lost on a close.
    in_.clear();
    partial_.clear();
}

bool RawDevice::ConnectTcp(std::uint16_t port, const std::string& source) {
    Close();
    fd_ = Dial(port, source);
    return open();
}

bool RawDevice::Connect(std::uint16_t port, const std::string& source) {
    if (!ConnectTcp(port, source)) return false;
    const std::string upgrade = "GET / HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                                "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
    if (!WriteAll(fd_, upgrade.data(), upgrade.size())) return Close(), false;
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    std::size_t end;
    while ((end = in_.find("\r\n\r\n")) == std::string::npos)
        if (Clock::now() > deadline || !Fill(100)) return Close(), false;
    // Searching backwards from position 0 tests only the start of the text, so this is a prefix
    // check.
    const bool switched = in_.rfind("HTTP/1.1 101", 0) == 0;
    // Only the response header is removed; frames that arrived in the same read stay buffered for
    // NextMessage.
    in_.erase(0, end + 4);
    if (!switched) Close();
    return open();
}

bool RawDevice::Send(const std::string& text, bool binary) {
    if (!open()) return false;
    std::string frame;
    // 14 bytes is the largest header: 2 fixed, 8 of extended length and 4 of mask.
    frame.reserve(text.size() + 14);
    frame += static_cast<char>(binary ? 0x82 : 0x81);  // a final frame
    const std::size_t n = text.size();
    if (n < 126) {
        // The top bit marks the frame as masked. A length of 5 is written as 0x85; 300 becomes
        // 0xFE, 0x01, 0x2C, with the high byte first.
        frame += static_cast<char>(0x80 | n);
    } else if (n < 65536) {
        frame += static_cast<char>(0x80 | 126);
        for (int s = 8; s >= 0; s -= 8) frame += static_cast<char>((n >> s) & 0xff);
    } else {
        frame += static_cast<char>(0x80 | 127);
        for (int s = 56; s >= 0; s -= 8) frame += static_cast<char>((static_cast<std::uint64_t>(n) >> s) & 0xff);
    }
    // A device's frames are masked; a fixed mask will do, the server only has to undo it.
    const unsigned char mask[4] = {0x37, 0xfa, 0x21, 0x3d};
    frame.append(reinterpret_cast<const char*>(mask), 4);
    const std::size_t at = frame.size();
    frame += text;
    // The mask index counts from the start of the payload, not of the frame, hence the offset at.
    for (std::size_t i = 0; i < n; ++i) frame[at + i] = static_cast<char>(frame[at + i] ^ mask[i % 4]);
    if (!WriteAll(fd_, frame.data(), frame.size())) Close();
    return open();
}

// Answers whether the connection is still usable, not whether bytes came: a timeout or an
// interrupted call is also true. Callers compare the buffer's size if they need to know.
bool RawDevice::Fill(int waitMs) {
    if (!open()) return false;
    pollfd p{fd_, POLLIN, 0};
    const int ready = ::poll(&p, 1, waitMs);
    if (ready <= 0) return ready == 0 || errno == EINTR;
    char buf[65536];
    const ssize_t n = ::recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return true;
    // A result of 0 means the server has closed its side; it is handled like an error.
    if (n <= 0) {
        Close();
        return false;
    }
    in_.append(buf, static_cast<std::size_t>(n));
    return true;
}

std::optional<std::string> RawDevice::NextMessage() {
    // Long messages come in fragments: they are put together. Pings are skipped, a close ends the
    // connection.
    while (in_.size() >= 2) {
        // char may be signed, and a length byte such as 0xC8 would then turn negative in the sums
        // below.
        const auto b = [&](std::size_t i) { return static_cast<unsigned char>(in_[i]); };
        const bool last = (b(0) & 0x80) != 0;
        const int opcode = b(0) & 0x0f;
        std::uint64_t length = b(1) & 0x7f;
        std::size_t header = 2;
        if (length == 126) {
            if (in_.size() < 4) return std::nullopt;
            length = (std::uint64_t{b(2)} << 8) | b(3);
            header = 4;
        } else if (length == 127) {
            if (in_.size() < 10) return std::nullopt;
            length = 0;
            for (std::size_t i = 2; i < 10; ++i) length = (length << 8) | b(i);
            header = 10;
        }
        // Nothing is removed until the whole frame is there, so the next call can parse the same
        // header again.
        if (in_.size() < header + length) return std::nullopt;
        std::string payload = in_.substr(header, length);
        in_.erase(0, header + length);
        if (opcode == 0x8) {
            Close();
            return std::nullopt;
        }
        // Control frames may come between the fragments of a message, so they are dropped without
        // touching partial_.
        if (opcode != 0x1 && opcode != 0x2 && opcode != 0x0) continue;
        partial_ += payload;
        // Fragments "ab" and a final "cd" are answered as "abcd"; the exchange leaves partial_
        // empty for the next message.
        if (last) return std::exchange(partial_, std::string());
    }
    return std::nullopt;
}

std::optional<std::string> RawDevice::Receive(std::chrono::milliseconds patience) {
    const auto deadline = Clock::now() + patience;
    for (;;) {
        // Buffered messages come first, so even a patience of zero delivers one that is already
        // there.
        if (auto m = NextMessage()) return m;
        if (!open() || Clock::now() >= deadline) return std::nullopt;
        // Waiting in slices of 10 ms keeps the overrun past the deadline small.
        if (!Fill(10)) return std::nullopt;
    }
}

bool RawDevice::Drain(const std::function<void(const std::string&)>& seen) {
    const auto take = [&] {
        // Whole messages go; a partial one waits for its rest.
        while (auto m = NextMessage())
            if (seen) seen(*m);
    };
    // Takes what is already waiting without blocking. The cap of 64 reads of up to 64 KiB bounds
    // one call to 4 MiB, so a server that keeps sending cannot hold the caller here.
    for (int i = 0; i < 64 && open(); ++i) {
        const std::size_t before = in_.size();
        if (!Fill(0) || in_.size() == before) break;
        take();
    }
    // Also delivers messages that were buffered before the call when no new bytes came.
    take();
    return open();
}

std::optional<std::string> RawDevice::Request(const std::string& json, std::int64_t id, std::chrono::milliseconds patience) {
    if (!Send(json)) return std::nullopt;
    const auto deadline = Clock::now() + patience;
    // Answers are small and flat here: finding the id's text is enough.
    const std::string key = "\"id\":" + std::to_string(id);
    while (Clock::now() < deadline) {
        // All the waits share one deadline. Messages that are not the answer are discarded on the
        // way, so pushes arriving during a request are not seen by a later Receive.
        auto m = Receive(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
        if (!m) return std::nullopt;
        const auto at = m->find(key);
        // The character after the number must end it; otherwise id 1 would match an answer to id
        // 12.
        if (at != std::string::npos && at + key.size() < m->size() && (m->at(at + key.size()) == ',' || m->at(at + key.size()) == '}'))
            return m;
    }
    return std::nullopt;
}

}  // namespace velkor::bench
