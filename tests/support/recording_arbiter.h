/*
 * Takes the place of the game's arbiter in tests and records the commands that reach it. Awake
 * registers it as the current instance, so code that looks up the arbiter sends its directions and
 * input events here. Both kinds go into one list in order of arrival, and the query methods filter
 * that list afresh on each call. Requests that aren't recorded get a fixed answer without any game
 * behind them.
 */
#pragma once

#include "arbiter/game_arbiter.h"
#include "arbiter/records/player_input_events.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velkor::testing {

// An arbiter that only keeps what it was asked, in order: the commands a device's controls and
// views send. Make it on a scene object and it is the application's arbiter until it goes.
class RecordingArbiter : public Velkor::GameArbiter {
public:
    // An entry has either `direction` or `type`, depending on which method made it. `capture` and
    // `skillTarget` are extras for those two event types and stay empty if the payload doesn't
    // parse.
    struct Sent {
        std::string uid;
        std::optional<glm::vec2> direction;  // a direction, or else an input event
        std::optional<Velkor::PlayerInputEventType> type;
        std::string json;
        std::optional<bool> capture;
        std::optional<glm::vec3> skillTarget;
    };
    std::vector<Sent> sent;
    int cancelWaitingCalls = 0;
    // Set to false to play a refused cancel; the call is counted either way.
    bool cancelWaitingAnswer = true;

    std::vector<glm::vec2> directions() const {
        std::vector<glm::vec2> out;
        for (const auto& s : sent)
            if (s.direction) out.push_back(*s.direction);
        return out;
    }
    std::vector<bool> captures() const {
        std::vector<bool> out;
        for (const auto& s : sent)
            if (s.capture) out.push_back(*s.capture);
        return out;
    }
    std::vector<glm::vec3> skills() const {
        std::vector<glm::vec3> out;
        for (const auto& s : sent)
            if (s.skillTarget) out.push_back(*s.skillTarget);
        return out;
    }
    int Count(Velkor::PlayerInputEventType type) const {
        int n = 0;
        // An empty optional equals no event type, so directions add 0 and a matching event adds 1.
        // After one direction and two Capture events, Count(Capture) is 2.
        for (const auto& s : sent) n += s.type == type;
        return n;
    }
    // The input events alone, in order.
    std::vector<Sent> inputEvents() const {
        std::vector<Sent> out;
        for (const auto& s : sent)
            if (s.type) out.push_back(s);
        return out;
    }
    // Empties the list alone; the cancel counter and its answer stay as they are.
    void Clear() { sent.clear(); }

    void Awake() override { SetInstance(this); }
    void OnDestroy() override {
        // Another arbiter may have registered since, and clearing without this check would remove
        // that one.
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
        Sent s;
        s.uid = std::move(uid);
        s.direction = direction;
        sent.push_back(std::move(s));
        co_return true;
    }
    engine::Task<bool> SetBallData(std::shared_ptr<Velkor::BallData>) override { co_return true; }
    engine::Task<bool> SetPlayerDynamicData(std::string, std::shared_ptr<Velkor::PlayerDataDynamic>) override { co_return true; }
    engine::Task<bool> AddPlayerInputEventData(std::string uid, Velkor::PlayerInputEventType type, std::string json) override {
        Sent s;
        s.uid = std::move(uid);
        s.type = type;
        // Copied here because the next line moves the text into the envelope; in the other order
        // the record would lose it.
        s.json = json;
        Velkor::PlayerInputEventData envelope{type, std::move(json)};
        // The payload is decoded for the test's convenience. If that fails the event is still
        // recorded, with its raw text.
        if (type == Velkor::PlayerInputEventType::Capture)
            if (auto c = envelope.Parse<Velkor::PlayerInputEventCapture>()) s.capture = c->capture;
        if (type == Velkor::PlayerInputEventType::Skill)
            if (auto k = envelope.Parse<Velkor::PlayerInputEventSkill>()) s.skillTarget = k->target;
        sent.push_back(std::move(s));
        co_return true;
    }
    engine::Task<bool> AddGameEventData(Velkor::GameEventType, std::string) override { co_return true; }

protected:
    engine::Task<bool> OnInitializeAsync() override { co_return true; }
    engine::Task<bool> OnTerminate() override { co_return true; }
};

}  // namespace velkor::testing
