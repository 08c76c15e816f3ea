#pragma once

#include "arbiter/game_arbiter.h"
#include "arbiter/network/room_record_reader.h"
#include "arbiter/network/room_stream_reader.h"
#include "arbiter/network/room_timeline.h"
#include "services/cloud/cloud_backend.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>

namespace Velkor {

// The arbiter of an online match: the room is a node of the server's database, run by the server.
// This side finds a seat through the server's matchmaking, follows the room as deltas of what
// changed, and writes nothing into it but its own seat's input.
class GameArbiterNetwork : public GameArbiter {
public:
    static constexpr const char* version = "v5";
    // The room record's version (the "v5" above). A matchmaking answer naming another is from a
    // server this game can't follow; one naming none is from an older server, and is taken.
    static constexpr int kRoomSchema = 5;
    // Where the rooms of a mode live: "game_rooms/<version>/<mode in lower case>".
    static std::string RoomsPath(GameMode mode);

    // The room node followed; empty when none is.
    const std::string& trackingGameRoomRef() const { return trackingGameRoomRef_; }
    int nextGameEventIndex = 0;
    std::map<std::string, int> nextPlayerInputIndex;
    bool isFirebaseReady() const;

    engine::Task<bool> SetGameRoomPlayers(Players players) override;
    engine::Task<std::shared_ptr<GameRoomData>> FindWaitingGameRoom(GameMode mode) override;
    engine::Task<bool> CancelWaiting() override;
    engine::Task<bool> ExitGameRoom() override;
    engine::Task<bool> SetPlayerInputDirection(std::string playerUid, glm::vec2 direction) override;
    engine::Task<bool> SetBallData(std::shared_ptr<BallData> ballData) override;
    engine::Task<bool> SetPlayerDynamicData(std::string playerUid, std::shared_ptr<PlayerDataDynamic> dynamicData) override;
    engine::Task<bool> AddPlayerInputEventData(std::string playerUid, PlayerInputEventType type, std::string json) override;
    engine::Task<bool> AddGameEventData(GameEventType type, std::string json) override;
    void UntrackGameRoom();

    // The room record is rebuilt from the changes that came in, at most once a frame.
    void Update() override;
    void OnDestroy() override;
    std::string RoomLostReason() const override { return roomLost_; }
    // The server let the room go: the record is final.
    bool roomClosed() const { return roomClosed_; }
    static constexpr const char* kRoomLostMessage = "The server ended the match. Your profile is safe.";
    // The server that hosts the room would not take the ticket for this device's seat.
    static constexpr const char* kSeatRefusedMessage = "The match's server refused this device's seat. Try again.";
    // Whether the room is played on a server of its own, not the one the device signed in to.
    bool playsElsewhere() const { return seatLink_ != nullptr; }
    // A server away this long is not coming back for this match. A restart is seen well before:
    // the link retries 0.25, 0.75, 1.75 and 3.75 s after it went down.
    static constexpr double kServerGoneSeconds = 6.0;
    // How many times the room record was rebuilt from the server's copy.
    int rebuilds() const { return rebuilds_; }
    // Whether the room is followed in its compact form (a server that serves it) or as JSON.
    bool followsCompactForm() const { return framesSubscription_ != 0; }

    std::shared_ptr<GameRoomData> DrawnGameRoomData() const override;
    bool DrawsUserSeatAhead() const override { return true; }
    const RoomTimeline& timeline() const { return timeline_; }
    // The device time the others are drawn at this frame: the delay behind the newest records,
    // kept on the fixed steps, between which the views draw as in a match run here.
    static double DrawTime(double delay);

protected:
    engine::Task<bool> OnInitializeAsync() override;
    engine::Task<bool> OnTerminate() override;

private:
    // Where the room is reached: the seat link to the server that hosts it, else the device's own.
    IRealtimeDatabase* RoomDatabase() const;
    ICloudFunctions* RoomFunctions() const;
    // The seat is on another server: a link of its own there, seated by the matchmaking's ticket.
    // Answers that server's seat answer; null when the room filled meanwhile and it isn't the
    // `lastTry`; throws with the reason when it gives none.
    engine::Task<nlohmann::json> JoinHostingServer(nlohmann::json answer, nlohmann::json seat, std::shared_ptr<bool> alive,
                                                   bool lastTry);
    void Track(const std::string& path, const nlohmann::json& room, std::shared_ptr<ICloudBackend> seatLink = nullptr);
    void OnRoomChanged(const std::vector<IRealtimeDatabase::Change>& changes);
    void OnRoomFrame(const RoomFrame& frame);
    void SubscribeFrames();
    // The room is gone: its last record stands.
    void RoomDeleted();
    void Rebuild();
    void Draw();
    bool MatchEnded() const;
    // The link to the server has been down for kServerGoneSeconds.
    bool ServerGone() const;
    // Writes one record at `below` the tracked room; false (with `operation`'s error line) on failure.
    engine::Task<bool> WriteBelow(const char* operation, std::string below, std::string json);

    std::string trackingGameRoomRef_;
    std::shared_ptr<ICloudBackend> seatLink_;  // to the server hosting the room, when not the device's own
    std::shared_ptr<ICloudBackend> joining_;   // a seat link whose ticket is being shown
    IRealtimeDatabase::SubscriptionId subscription_ = 0;
    nlohmann::json roomJson_;  // the server's copy, as the deltas leave it
    RoomRecordReader reader_;
    IRealtimeDatabase::SubscriptionId framesSubscription_ = 0;
    RoomStreamReader stream_;
    bool changed_ = false;
    std::string roomLost_;
    bool roomClosed_ = false;
    int rebuilds_ = 0;
    RoomTimeline timeline_;
    std::shared_ptr<GameRoomData> drawn_;
    // What this device last steered each of its seats with: the server's echo lags behind it.
    std::map<std::string, glm::vec2> ownInput_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // answers that come after the end go nowhere
};

}  // namespace Velkor
