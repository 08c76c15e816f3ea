#pragma once
// Seen by net_server.cpp only, the one file that compiles Asio and Beast.

#include <boost/asio/associated_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/buffer.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace Velkor::server {

// A stream layer that holds what is written until Flush, so that one socket write carries every
// frame a connection produced in a round of handlers. Writes complete at once; the bytes reach the
// socket whole and in the order they were written, whoever wrote them (messages, pings, the close
// frame), so frames never interleave.
template <class Next>
class CorkedStream {
public:
    using executor_type = typename Next::executor_type;
    using next_layer_type = Next;
    using error_code = boost::system::error_code;

    // `onHeld` runs when bytes start waiting for a Flush.
    template <class... Args>
    explicit CorkedStream(std::function<void()> onHeld, Args&&... args)
        : onHeld_(std::move(onHeld)), next_(std::forward<Args>(args)...) {}

    executor_type get_executor() { return next_.get_executor(); }
    Next& next_layer() { return next_; }
    const Next& next_layer() const { return next_; }
    // Written but not yet taken by the socket.
    std::size_t unsentBytes() const { return held_.size() + (flight_ ? flight_->bytes.size() : 0); }

    template <class Buffers, class Handler>
    auto async_read_some(const Buffers& buffers, Handler&& handler) {
        return next_.async_read_some(buffers, std::forward<Handler>(handler));
    }

    template <class Buffers, class Handler>
    auto async_write_some(const Buffers& buffers, Handler&& handler) {
        return boost::asio::async_initiate<Handler, void(error_code, std::size_t)>(
            [this](auto done, const Buffers& b) {
                const error_code ec = failed_;
                std::size_t n = 0;
                if (!ec) {
                    for (auto it = boost::asio::buffer_sequence_begin(b); it != boost::asio::buffer_sequence_end(b); ++it) {
                        const boost::asio::const_buffer piece(*it);
                        held_.append(static_cast<const char*>(piece.data()), piece.size());
                        n += piece.size();
                    }
                    if (n > 0 && !marked_) {
                        marked_ = true;
                        onHeld_();
                    }
                }
                auto ex = boost::asio::get_associated_executor(done, next_.get_executor());
                boost::asio::post(ex, [done = std::move(done), ec, n]() mutable { done(ec, n); });
            },
            handler, buffers);
    }

    // Starts the socket write of what is held; `owner` keeps this stream alive until it is done.
    void Flush(std::shared_ptr<void> owner) {
        marked_ = false;
        if (!flight_ && !held_.empty() && !failed_) Launch(std::move(owner), nullptr);
    }

    // The bytes held for the round, to be written by the caller straight to the socket: none while
    // a write is under way or after one failed (Flush then does what is due).
    std::optional<std::string> TakeHeld() {
        if (flight_ || held_.empty() || failed_) return std::nullopt;
        marked_ = false;
        return std::exchange(held_, std::string());
    }
    // What became of bytes taken by TakeHeld: `rest` is what the socket did not take, and goes as
    // any write does; `ec` a failure, as a failed write's.
    void Took(std::shared_ptr<void> owner, std::string rest, error_code ec) {
        if (ec) {
            failed_ = ec;
            held_.clear();
        } else if (!rest.empty()) {
            rest += held_;
            held_.swap(rest);
            Launch(std::move(owner), nullptr);
        }
    }

    // Calls `done` once everything written so far has reached the socket (or failed to).
    template <class Done>
    void AfterSent(Done done) {
        auto waiter = std::make_unique<WaiterOf<Done>>(std::move(done));
        if (flight_) {
            flight_->waiter = std::move(waiter);
        } else if (held_.empty() || failed_) {
            auto ex = next_.get_executor();
            boost::asio::post(ex, [w = std::move(waiter), ec = failed_]() mutable { w->Done(ec); });
        } else {
            Launch(nullptr, std::move(waiter));
        }
    }

private:
    struct Waiter {
        virtual ~Waiter() = default;
        virtual void Done(error_code ec) = 0;
    };
    template <class F>
    struct WaiterOf : Waiter {
        explicit WaiterOf(F fn) : f(std::move(fn)) {}
        void Done(error_code ec) override { f(ec); }
        F f;
    };
    // One socket write under way. Its handler owns it, so whatever keeps the stream alive (the
    // owner, or a waiter that holds the connection) lives exactly as long as the write.
    struct Flight {
        std::string bytes;
        std::shared_ptr<void> owner;
        std::unique_ptr<Waiter> waiter;
    };

    void Launch(std::shared_ptr<void> owner, std::unique_ptr<Waiter> waiter) {
        auto flight = std::make_unique<Flight>();
        flight->bytes.swap(held_);
        flight->owner = std::move(owner);
        flight->waiter = std::move(waiter);
        flight_ = flight.get();
        const auto buffer = boost::asio::buffer(flight->bytes);
        boost::asio::async_write(next_, buffer, [this, flight = std::move(flight)](error_code ec, std::size_t) mutable {
            flight_ = nullptr;
            if (ec) {
                failed_ = ec;
                held_.clear();
            } else if (!held_.empty()) {
                // Written while this one was under way. A waiter wants it gone now; otherwise it
                // goes with the rest of the round's frames.
                if (flight->waiter) return Launch(std::move(flight->owner), std::move(flight->waiter));
                if (!marked_) {
                    marked_ = true;
                    onHeld_();
                }
                return;
            }
            if (flight->waiter) flight->waiter->Done(ec);
        });
    }

    std::function<void()> onHeld_;
    Next next_;
    std::string held_;
    Flight* flight_ = nullptr;
    bool marked_ = false;
    error_code failed_;
};

}  // namespace Velkor::server
