#pragma once

#include "services/cloud/cloud_backend.h"
#include "store/tree/cloud_error.h"

namespace velkor::testing {

// Stands for a store that can't be written (disk full, read-only) in front of a working one;
// reads still work, and writes go through again once `full` is cleared.
class FullDisk : public Velkor::IRealtimeDatabase {
public:
    explicit FullDisk(Velkor::IRealtimeDatabase& inner) : inner_(inner) {}
    bool full = true;

    engine::Task<nlohmann::json> GetValueAsync(const std::string& p) override { return inner_.GetValueAsync(p); }
    engine::Task<void> SetRawJsonValueAsync(const std::string& p, const std::string& json) override {
        if (full) throw Velkor::CloudError("database or disk is full");
        return inner_.SetRawJsonValueAsync(p, json);
    }
    engine::Task<void> RemoveValueAsync(const std::string& p) override { return inner_.RemoveValueAsync(p); }
    std::string Push(const std::string& p) override { return inner_.Push(p); }
    engine::Task<Children> QueryEqualToAsync(const std::string& p, const std::string& c, const nlohmann::json& v) override {
        return inner_.QueryEqualToAsync(p, c, v);
    }
    SubscriptionId SubscribeValueChanged(const std::string& p, ValueHandler h) override {
        return inner_.SubscribeValueChanged(p, std::move(h));
    }
    void Unsubscribe(SubscriptionId id) override { inner_.Unsubscribe(id); }
    void SetPersistenceEnabled(bool on) override { inner_.SetPersistenceEnabled(on); }

private:
    Velkor::IRealtimeDatabase& inner_;
};

}  // namespace velkor::testing
