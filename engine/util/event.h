#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// A multicast notification. Handlers are removed by the token Subscribe returned. Handlers may
// subscribe or unsubscribe while it is raised: one added then waits for the next raise, and one
// removed then is not called any more, not even later in the same raise.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Token Subscribe(Handler handler) {
        Token token = ++lastToken_;
        handlers_.push_back(std::make_shared<Entry>(Entry{token, std::move(handler)}));
        return token;
    }

    void Unsubscribe(Token token) {
        std::erase_if(handlers_, [token](const std::shared_ptr<Entry>& e) {
            if (e->token != token) return false;
            e->removed = true;
            return true;
        });
    }

    void Clear() {
        for (auto& e : handlers_) e->removed = true;
        handlers_.clear();
    }
    bool Empty() const { return handlers_.empty(); }
    std::size_t Count() const { return handlers_.size(); }

    void Invoke(Args... args) const {
        if (handlers_.empty()) return;
        const auto snapshot = handlers_;
        for (const auto& entry : snapshot)
            if (!entry->removed) entry->handler(args...);
    }

private:
    struct Entry {
        Token token;
        Handler handler;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> handlers_;
    Token lastToken_ = 0;
};

}  // namespace engine
