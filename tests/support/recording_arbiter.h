/*
 * Stands as the application's arbiter with no match behind it, so controls and views that look up
 * the instance send their commands here. Input directions and input events are kept in the order
 * they arrive, cancelled waits are counted, and the other commands are accepted and dropped. A
 * test drives the device and then reads the public members or Count().
 */
#pragma once

#include "arbiter/game_arbiter.h"

#include <glm/glm.hpp>

#include <string>
#include <utility>
#include <vector>

namespace velkor::testing {

// An arbiter that only keeps what it was asked: the commands a device's controls and views send.
// Make it on a scene object and it is the application's arbiter until it goes.
class RecordingArbiter : public Velkor::GameArbiter {
public:
    struct InputEvent {
        std::string uid;
        Velkor::PlayerInputEventType type;
        std::string json;
    };
    std::vector<std::pair<std::string, glm::vec2>> directions;
    std::vector<InputEvent> inputEvents;
    int cancelWaitingCalls = 0;
    // What CancelWaiting() answers. Set it false beforehand to play an arbiter that refuses; the
    // call is counted either way.
    bool cancelWaitingAnswer = true;

    void Awake() override { SetInstance(this); }
    void OnDestroy() override {
        // Steps down only while it is still the current arbiter, so one that took over in the
        // meantime isn't cleared by this one's end.
        if (Instance() == this) SetInstance(nullptr);
    }

    engine::Task<bool> SetGameRoomPlayers(Players) override { co_return true; }
    engine::Task<std::shared_ptr<Velkor::GameRoomData>> FindWaitingGameRoom(Velkor::GameMode) override { co_return nullptr; }
    engine::Task<bool> CancelWaiting() override {
        ++cancelWaitingCalls;
        co_return cancelWaitingAnswer;
    }
    engine::Task<bool> ExitGameRoom() override { co_return true; }
    engine::Task<bool> SetPlayerInputDirection(std::string uid, glm::vec2 direction) override {
        directions.emplace_back(std::move(uid), direction);
        co_return true;
    }
    engine::Task<bool> SetBallData(std::shared_ptr<Velkor::BallData>) override { co_return true; }
    engine::Task<bool> SetPlayerDynamicData(std::string, std::shared_ptr<Velkor::PlayerDataDynamic>) override { co_return true; }
    engine::Task<bool> AddPlayerInputEventData(std::string uid, Velkor::PlayerInputEventType type, std::string json) override {
        // The payload is stored as the text it came in, unparsed, so a test can compare exactly
        // what was sent.
        inputEvents.push_back({std::move(uid), type, std::move(json)});
        co_return true;
    }
    engine::Task<bool> AddGameEventData(Velkor::GameEventType, std::string) override { co_return true; }

    int Count(Velkor::PlayerInputEventType type) const {
        int n = 0;
        // The comparison adds 1 or 0: with kinds A, B, A recorded, counting A gives 2.
        for (const auto& e : inputEvents) n += e.type == type;
        return n;
    }

protected:
    engine::Task<bool> OnInitializeAsync() override { co_return true; }
    engine::Task<bool> OnTerminate() override { co_return true; }
};

}  // namespace velkor::testing
