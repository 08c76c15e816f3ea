/*
 * Serves accounts, a realtime database and callable functions from one local JsonTreeStore. The
 * constructor opens the store and checks the remembered account before it builds the three
 * services, because Auth reads that account as it is constructed. Auth and Database keep a
 * reference to the backend and reach the data through Store(), which throws CloudError once the
 * store is gone, whether it failed to open or was disposed. A database write goes to the store
 * first and then to the subscribers, who are handed a fresh read of their own path.
 */
#include "services/local_cloud/local_cloud_backend.h"

#include "core/time/date_string.h"
#include "core/time/date_time.h"
#include "engine/log/log.h"
#include "engine/util/bounded_json.h"
#include "store/tree/child_query.h"
#include "store/tree/cloud_error.h"
#include "store/tree/database_path.h"

#include <chrono>
#include <map>

namespace Velkor {
namespace {

// The constructor's check and Auth both use this key, so the account that was checked is the one
// that gets loaded.
constexpr const char* kCurrentUserKey = "auth.current_user";
// Where the game keeps every account's profile.
constexpr const char* kProfilesRoot = "user_data";

nlohmann::json UserToJson(const AuthUser& u) {
    return {{"userId", u.userId}, {"displayName", u.displayName}, {"email", u.email}, {"photoUrl", u.photoUrl}, {"isAnonymous", u.isAnonymous}};
}

// Null unless the record is an object with a string userId. A discarded parse result is not an
// object, so it gives null too.
std::shared_ptr<const AuthUser> UserFromJson(const nlohmann::json& j) {
    if (!j.is_object() || !j.contains("userId") || !j["userId"].is_string()) return nullptr;
    auto u = std::make_shared<AuthUser>();
    u->userId = j["userId"].get<std::string>();
    // Optional members of another type read as missing: the record is outside data.
    const auto text = [&j](const char* name) {
        auto it = j.find(name);
        return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    u->displayName = text("displayName");
    u->email = text("email");
    u->photoUrl = text("photoUrl");
    const auto anonymous = j.find("isAnonymous");
    // Only a stored boolean false makes the account non-anonymous; a missing member or a value
    // such as "no" reads as true.
    u->isAnonymous = anonymous == j.end() || !anonymous->is_boolean() || anonymous->get<bool>();
    return u;
}

std::int64_t NowMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

class LocalCloudBackend::Auth : public IAuthService {
public:
    explicit Auth(LocalCloudBackend& owner) : owner_(owner) {
        if (!owner_.store_) return;
        // The device remembers its account, so the next start signs in as the same user.
        if (auto saved = owner_.store_->GetMeta(kCurrentUserKey))
            current_ = UserFromJson(engine::ParseBoundedJson(*saved));
    }

    std::shared_ptr<const AuthUser> CurrentUser() const override { return current_; }

    engine::Task<std::shared_ptr<const AuthUser>> SignInAnonymouslyAsync() override {
        // Signing in again returns the same account; a new id is made only when none is
        // remembered.
        if (current_) co_return current_;
        auto user = std::make_shared<AuthUser>();
        user->userId = owner_.newAccountId().empty() ? RandomIdentifier(28) : owner_.newAccountId();
        user->isAnonymous = true;
        Store(user);
        co_return current_;
    }

    engine::Task<void> UpdateDisplayNameAsync(const std::string& displayName) override {
        if (!current_) throw CloudError("no user is signed in");
        // Users are handed out as shared const records, so a change is made on a copy. Whoever
        // holds the old pointer keeps the old name.
        auto user = std::make_shared<AuthUser>(*current_);
        user->displayName = displayName;
        Store(user);
        co_return;
    }

    void SignOut() override {
        if (!current_) return;
        // The record is deleted before memory is cleared: if the delete throws, the user is still
        // signed in and no event is sent.
        owner_.Store().DeleteMeta(kCurrentUserKey);
        current_ = nullptr;
        StateChanged.Invoke();
    }

private:
    void Store(std::shared_ptr<const AuthUser> user) {
        // Saving comes first, so a failed write leaves current_ as it was. The event comes last,
        // so listeners that ask for CurrentUser see the new record.
        owner_.Store().SetMeta(kCurrentUserKey, UserToJson(*user).dump());
        current_ = std::move(user);
        StateChanged.Invoke();
    }

    LocalCloudBackend& owner_;
    std::shared_ptr<const AuthUser> current_;
};

class LocalCloudBackend::Database : public IRealtimeDatabase {
public:
    explicit Database(LocalCloudBackend& owner) : owner_(owner) {}

    engine::Task<nlohmann::json> GetValueAsync(const std::string& path) override {
        co_return Read(DatabasePath::Parse(path));
    }

    engine::Task<void> SetRawJsonValueAsync(const std::string& path, const std::string& json) override {
        const DatabasePath p = DatabasePath::Parse(path);
        // Parsing is finished before the store is touched, so bad text changes nothing and
        // notifies nobody. A JSON null is valid and removes the subtree.
        auto value = engine::ParseBoundedJson(json);
        if (value.is_discarded()) throw CloudError("the value written at " + p.text() + " is not valid JSON or nests too deep");
        owner_.Store().Set(p, value);
        Notify(p);
        co_return;
    }

    engine::Task<void> RemoveValueAsync(const std::string& path) override {
        const DatabasePath p = DatabasePath::Parse(path);
        owner_.Store().Remove(p);
        Notify(p);
        co_return;
    }

    std::string Push(const std::string& path) override {
        DatabasePath::Parse(path);  // a bad parent fails here, before a key is handed out
        // Nothing is stored here; the caller gets a key and has to write the child itself.
        return keys_.Next(NowMillis());
    }

    engine::Task<Children> QueryEqualToAsync(const std::string& path, const std::string& child,
                                             const nlohmann::json& value) override {
        const DatabasePath p = DatabasePath::Parse(path);
        const DatabasePath childPath = DatabasePath::Parse(child);
        // The whole node at `path` is read and then filtered in memory, so the cost grows with the
        // node and not with the number of matches.
        co_return ChildrenEqualTo(Read(p), childPath, value);
    }

    SubscriptionId SubscribeValueChanged(const std::string& path, ValueHandler handler) override {
        const DatabasePath p = DatabasePath::Parse(path);
        // Ids start at 1 and are not reused after Unsubscribe, so an old id can't remove a newer
        // subscription.
        const SubscriptionId id = ++lastId_;
        subscriptions_.emplace(id, Subscription{p, handler});
        // The first value is delivered before the id is returned. The entry is already in the map,
        // so a write made inside the handler notifies this subscription as well.
        handler(Read(p));
        return id;
    }

    void Unsubscribe(SubscriptionId id) override { subscriptions_.erase(id); }
    void SetPersistenceEnabled(bool) override {}  // the store is the persistence

private:
    struct Subscription {
        DatabasePath path;
        ValueHandler handler;
    };

    nlohmann::json Read(const DatabasePath& p) {
        // JSON library errors are turned into CloudError, so callers have one error type to handle
        // for a damaged store.
        try {
            return owner_.Store().Get(p);
        } catch (const nlohmann::json::exception& e) {
            throw CloudError("the store holds a damaged value at " + p.text() + ": " + e.what());
        }
    }

    void Notify(const DatabasePath& written) {
        if (subscriptions_.empty()) return;
        // Ids are gathered before any handler runs, since handlers may add or remove subscriptions
        // while the map would be iterated. Both directions are tested, because a write changes the
        // value seen from above it as well as the values below it.
        std::vector<SubscriptionId> hit;
        for (const auto& [id, s] : subscriptions_)
            if (s.path.Contains(written) || written.Contains(s.path)) hit.push_back(id);
        for (SubscriptionId id : hit) {
            auto it = subscriptions_.find(id);  // an earlier handler may have unsubscribed it
            if (it == subscriptions_.end()) continue;
            // The handler is copied because it may unsubscribe itself, which would destroy the
            // stored one during its own call. The value is read anew for each handler, so a write
            // by an earlier handler is already in it.
            auto handler = it->second.handler;
            handler(Read(it->second.path));
        }
    }

    LocalCloudBackend& owner_;
    PushKeyGenerator keys_;
    std::map<SubscriptionId, Subscription> subscriptions_;
    SubscriptionId lastId_ = 0;
};

class LocalCloudBackend::Functions : public ICloudFunctions {
public:
    engine::Task<nlohmann::json> CallAsync(const std::string& name, const std::optional<nlohmann::json>&) override {
        // The argument is ignored. The answer has the form {"isoFormat": "<time in UTC>"}, and any
        // other name throws.
        if (name == "getTime") co_return nlohmann::json{{"isoFormat", ToISOString(DateTime::UtcNow())}};
        throw CloudError("unknown function " + name);
    }
};

LocalCloudBackend::LocalCloudBackend(const std::filesystem::path& file) : file_(file) {
    try {
        store_ = std::make_unique<JsonTreeStore>(file);
        // A remembered account that does not read must not give way to a new one: the profile
        // stored under the old id would be orphaned.
        if (auto saved = store_->GetMeta(kCurrentUserKey)) {
            const auto json = engine::ParseBoundedJson(*saved);
            if (json.is_discarded() || !UserFromJson(json))
                throw CloudError("the account record in " + file.string() + " is damaged (" +
                                 (json.is_discarded() ? "not JSON, or nested too deep" : "no userId") + "); it was left untouched");
        } else if (!store_->Get(DatabasePath::Parse(kProfilesRoot)).is_null()) {
            throw CloudError("the account record in " + file.string() +
                             " is missing, yet profiles are stored; it was left untouched");
        }
    } catch (const CloudError& e) {
        // Closes the file and keeps the reason, which Store() and the dependency check report from
        // then on.
        store_.reset();
        openError_ = e.what();
    }
    // The services are built even when opening failed, so auth(), database() and functions() have
    // an object to return; Auth then starts with no user.
    auth_ = std::make_unique<Auth>(*this);
    database_ = std::make_unique<Database>(*this);
    functions_ = std::make_unique<Functions>();
}

LocalCloudBackend::~LocalCloudBackend() = default;

engine::Task<DependencyStatus> LocalCloudBackend::CheckAndFixDependenciesAsync() {
    if (!store_) {
        engine::Log::Error("[LocalCloudBackend:CheckAndFixDependenciesAsync] {0}", openError_);
        co_return DependencyStatus::UnavailableInvalid;
    }
    co_return DependencyStatus::Available;
}

IAuthService& LocalCloudBackend::auth() { return *auth_; }
IRealtimeDatabase& LocalCloudBackend::database() { return *database_; }
ICloudFunctions& LocalCloudBackend::functions() { return *functions_; }

// The services outlive the store: CurrentUser still answers from memory, while a read or write
// throws from Store().
void LocalCloudBackend::Dispose() { store_.reset(); }

JsonTreeStore& LocalCloudBackend::Store() {
    if (!store_) throw CloudError(openError_.empty() ? "the store is closed" : openError_);
    return *store_;
}

}  // namespace Velkor
