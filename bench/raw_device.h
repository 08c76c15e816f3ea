#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace velkor::bench {

// A hostile device's socket: plain TCP (optionally upgraded to WebSocket by hand) to the server on
// 127.0.0.1, from a source address of the caller's choosing on the loopback, so the server counts
// it apart from the good devices. Blocking writes, reads bounded by a timeout; never throws.
class RawDevice {
public:
    RawDevice() = default;
    ~RawDevice() { Close(); }
    RawDevice(const RawDevice&) = delete;
    RawDevice& operator=(const RawDevice&) = delete;
    RawDevice(RawDevice&& other) noexcept;
    RawDevice& operator=(RawDevice&& other) noexcept;

    // TCP only: an idle connection that never says a word.
    bool ConnectTcp(std::uint16_t port, const std::string& source);
    // TCP and the WebSocket upgrade.
    bool Connect(std::uint16_t port, const std::string& source);
    bool open() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    void Close();

    // One text frame, or a binary one; false once the connection is gone.
    bool Send(const std::string& text, bool binary = false);
    // The next text or binary message, waiting at most `patience`; none on timeout or close.
    std::optional<std::string> Receive(std::chrono::milliseconds patience);
    // Reads whatever has arrived, without waiting, and hands each whole message to `seen` (or drops
    // it); false once the connection is gone.
    bool Drain(const std::function<void(const std::string&)>& seen = nullptr);
    // Sends {"id":id,...} and waits for the message that answers that id.
    std::optional<std::string> Request(const std::string& json, std::int64_t id, std::chrono::milliseconds patience);

private:
    bool Fill(int waitMs);
    std::optional<std::string> NextMessage();

    int fd_ = -1;
    std::string in_;       // bytes read, not yet taken as frames
    std::string partial_;  // the fragments of a message so far
};

}  // namespace velkor::bench
