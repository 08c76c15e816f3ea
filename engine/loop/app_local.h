#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class AppLocalStore;

namespace detail {
// A process-wide number for each AppLocal, handed out once when it is first constructed.
std::size_t NextAppLocalSlot();
// The current application's store; null with none running.
AppLocalStore* CurrentAppLocals();
}  // namespace detail

// The values an Application holds for AppLocal slots, made on first use and destroyed with it.
class AppLocalStore {
public:
    template <typename T>
    T& Get(std::size_t slot) {
        if (slot >= values_.size()) values_.resize(slot + 1);
        auto& value = values_[slot];
        if (!value) value = std::make_shared<T>();
        return *static_cast<T*>(value.get());
    }
    void Clear() { values_.clear(); }

private:
    std::vector<std::shared_ptr<void>> values_;
};

// A value of which every Application has its own, reached through the current one: what would
// be a process-wide static (a single instance, a registry) when several applications, one per
// room, run in one process.
template <typename T>
class AppLocal {
public:
    AppLocal() : slot_(detail::NextAppLocalSlot()) {}
    AppLocal(const AppLocal&) = delete;
    AppLocal& operator=(const AppLocal&) = delete;

    // The current application's value, or null with no application running.
    T* Find() const {
        AppLocalStore* store = detail::CurrentAppLocals();
        return store ? &store->Get<T>(slot_) : nullptr;
    }

private:
    std::size_t slot_;
};

}  // namespace engine
