#pragma once

#include "engine/task/task.h"
#include "engine/util/enum_names.h"
#include "engine/util/event.h"
#include "store/link/room_frame.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Velkor {

// The signed-in account as the authentication service reports it.
struct AuthUser {
    std::string userId;
    std::string displayName;
    std::string email;
    std::string photoUrl;
    bool isAnonymous = true;
};

class IAuthService {
public:
    virtual ~IAuthService() = default;
    // The signed-in user, or null. The same object until the account or its profile changes.
    virtual std::shared_ptr<const AuthUser> CurrentUser() const = 0;
    // Signs in with a new anonymous account, or answers the one already signed in.
    virtual engine::Task<std::shared_ptr<const AuthUser>> SignInAnonymouslyAsync() = 0;
    virtual engine::Task<void> UpdateDisplayNameAsync(const std::string& displayName) = 0;
    virtual void SignOut() = 0;
    // Raised after the signed-in user changed.
    engine::Event<> StateChanged;
};

// A realtime JSON database. Paths are checked (DatabasePath); a bad one fails the operation with
// CloudError and touches nothing. Reads answer null for a path that holds nothing.
class IRealtimeDatabase {
public:
    using SubscriptionId = std::uint64_t;
    using ValueHandler = std::function<void(const nlohmann::json& value)>;
    using Children = std::vector<std::pair<std::string, nlohmann::json>>;

    virtual ~IRealtimeDatabase() = default;
    virtual engine::Task<nlohmann::json> GetValueAsync(const std::string& path) = 0;
    // Replaces the subtree at `path` with the JSON text (null removes it).
    virtual engine::Task<void> SetRawJsonValueAsync(const std::string& path, const std::string& json) = 0;
    virtual engine::Task<void> RemoveValueAsync(const std::string& path) = 0;
    // A new child key under `path`: unique, and later keys sort after earlier ones.
    virtual std::string Push(const std::string& path) = 0;
    // The children of `path` whose member `child` equals `value`, ordered by that member, then key.
    virtual engine::Task<Children> QueryEqualToAsync(const std::string& path, const std::string& child,
                                                     const nlohmann::json& value) = 0;
    // The handler gets the whole value at `path` once now and again after every change at or below it.
    virtual SubscriptionId SubscribeValueChanged(const std::string& path, ValueHandler handler) = 0;

    // One change of a followed node: the path of the changed node below it ("" for the node itself)
    // and its new value (null: removed).
    struct Change {
        std::string path;
        nlohmann::json value;
    };
    using ChangesHandler = std::function<void(const std::vector<Change>& changes)>;
    // As SubscribeValueChanged, but only the first report holds the whole node; later ones hold the
    // new values of the nodes below it that changed. A back end that can't tell what changed reports
    // the whole node every time. Unsubscribe as usual.
    virtual SubscriptionId SubscribeChanges(const std::string& path, ChangesHandler handler);
    // A room followed in its compact form: each frame as it came (see RoomFrame), acknowledged
    // by the tick it brought the room to. Zero when the back end does not serve it: follow the
    // room with SubscribeChanges instead. Unsubscribe as usual.
    using FrameHandler = std::function<void(const RoomFrame& frame)>;
    virtual SubscriptionId SubscribeRoomFrames(const std::string& /*path*/, FrameHandler /*handler*/) { return 0; }
    virtual void AcknowledgeRoomFrame(SubscriptionId /*id*/, std::uint32_t /*tick*/) {}
    virtual void Unsubscribe(SubscriptionId id) = 0;
    virtual void SetPersistenceEnabled(bool enabled) = 0;
};

class ICloudFunctions {
public:
    virtual ~ICloudFunctions() = default;
    // The function's answer data, or null when it gave none; CloudError for an unknown function.
    virtual engine::Task<nlohmann::json> CallAsync(const std::string& name, const std::optional<nlohmann::json>& param) = 0;
};

VELKOR_ENUM(DependencyStatus, Available = 0, UnavailableDisabled = 1, UnavailableInvalid = 2, UnavailableMissing = 3,
            UnavailablePermission = 4, UnavailableUpdaterequired = 5, UnavailableUpdating = 6, UnavailableOther = 7)

// The cloud back end: accounts, database, functions (push messages are accepted and ignored).
class ICloudBackend {
public:
    virtual ~ICloudBackend() = default;
    virtual engine::Task<DependencyStatus> CheckAndFixDependenciesAsync() = 0;
    virtual IAuthService& auth() = 0;
    virtual IRealtimeDatabase& database() = 0;
    virtual ICloudFunctions& functions() = 0;
    // Releases the back end's resources; nothing may be called afterwards.
    virtual void Dispose() = 0;

    // A link of its own to the server at `url` that hosts the device's room, on which the device
    // shows `ticket` for its seat there (`seat`: its name and ship). Its database and functions
    // reach that room only: the account and profile stay on this back end. Its
    // CheckAndFixDependenciesAsync reports whether the seat was taken. None where the back end
    // has no such links.
    virtual std::shared_ptr<ICloudBackend> OpenSeatLink(const std::string& /*url*/, const std::string& /*ticket*/,
                                                        const nlohmann::json& /*seat*/) {
        return nullptr;
    }
    // On a seat link: the hosting server's answer once the seat is taken (its room's node and
    // record), or why there is none.
    virtual nlohmann::json seatAnswer() const { return nullptr; }
    virtual std::string seatRefusal() const { return {}; }

    // The back end the game's cloud services manager uses.
    static void SetDefault(std::shared_ptr<ICloudBackend> backend);
    static std::shared_ptr<ICloudBackend> Default();
};

}  // namespace Velkor
