#pragma once

#include "services/cloud/cloud_backend.h"
#include "services/remote_cloud/ws_client.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Application;
}

namespace Velkor {

// The cloud back end on a `velkor server`, over one WebSocket. The socket lives on an I/O thread
// that posts every answer back through the application's queue, so each call is a task resumed on
// the main loop. While the server can't be reached, calls fail at once with a CloudError naming
// it; the connection is retried with a growing pause, and on its return the device signs in again
// with its token and renews its subscriptions. A request the server leaves unanswered fails after
// a few seconds, and that connection is dropped and made again.
class RemoteCloudBackend : public ICloudBackend {
public:
    // `accountFile` keeps the device's account id and token per server (private to the user).
    RemoteCloudBackend(engine::Application& app, std::string url, std::filesystem::path accountFile);
    // A seat link (see ICloudBackend::OpenSeatLink): no account of its own, and once its ticket is
    // spent the link is not made again.
    struct Ticket {
        std::string ticket;
        nlohmann::json seat;
    };
    RemoteCloudBackend(engine::Application& app, std::string url, Ticket ticket);
    ~RemoteCloudBackend() override;

    // Waits for the first connection (and the sign-in with a stored token) or its failure.
    engine::Task<DependencyStatus> CheckAndFixDependenciesAsync() override;
    IAuthService& auth() override;
    IRealtimeDatabase& database() override;
    ICloudFunctions& functions() override;
    void Dispose() override;
    std::shared_ptr<ICloudBackend> OpenSeatLink(const std::string& url, const std::string& ticket,
                                                const nlohmann::json& seat) override;
    nlohmann::json seatAnswer() const override;
    std::string seatRefusal() const override;

    const std::string& url() const;
    bool connected() const;
    // Off: rooms are followed as JSON deltas only, as a device that knows no other form does.
    void SetCompactRooms(bool on);
    // What the device's socket carried so far.
    WsClient::Traffic traffic() const;
    // Why the back end can't be used at all (a bad address, a damaged account file); empty if it can.
    const std::string& openError() const;
    // Why the server can't serve this device although it can be reached: it refuses this game's
    // version, or it let a request go unanswered; none while it answers.
    std::optional<std::string> linkProblem() const;
    // Whether the server let a request or a handshake go unanswered (and has said nothing since).
    bool notAnswering() const;

private:
    void Wire(engine::Application& app);

    class Auth;
    class Database;
    class Functions;
    struct State;

    std::shared_ptr<State> state_;
    std::unique_ptr<Auth> auth_;
    std::unique_ptr<Database> database_;
    std::unique_ptr<Functions> functions_;
};

}  // namespace Velkor
