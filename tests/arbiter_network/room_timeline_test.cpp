#include "arbiter/network/room_timeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Velkor {
namespace {

constexpr const char* kOwn = "me";
constexpr const char* kOther = "rival";

// A room with the person's seat and one rival, each at an x, and the ball at an x.
std::shared_ptr<GameRoomData> Room(float ownX, float otherX, float ballX) {
    auto room = std::make_shared<GameRoomData>();
    for (auto [uid, x] : {std::pair{kOwn, ownX}, std::pair{kOther, otherX}}) {
        auto seat = std::make_shared<PlayerData>();
        seat->uid = uid;
        seat->dynamic->playerState = PlayerState::Idle;
        seat->dynamic->position = {x, 0.0f, 0.0f};
        room->players.push_back(seat);
    }
    room->ball->ballState = BallState::Normal;
    room->ball->position = {ballX, 0.0f, 0.0f};
    return room;
}

float X(const GameRoomData& room, const std::string& uid) {
    for (const auto& p : room.players)
        if (p->uid == uid) return p->dynamic->position.x;
    return NAN;
}

// Records on an even 20 ms beat: drawing at a time lands between the two records around it; the
// person's own ship stays at the newest record, and a jump too far for a glide is taken whole.
TEST(RoomTimeline, DrawsOthersAndTheBallBetweenTheRecordsAroundTheTime) {
    struct Case {
        const char* name;
        double when;
        float other, ball, own;
    };
    // Rival at 0, 1, 2, 3 (then 20: a respawn); ball at 0, 2, 4, 6, 8; own ship at 0, 10, 20, 30, 40.
    const Case cases[] = {
        {"halfway between the first two", 0.01, 0.5f, 1.0f, 40.0f},
        {"a quarter past the third", 0.045, 2.25f, 4.5f, 40.0f},
        {"on a record", 0.04, 2.0f, 4.0f, 40.0f},
        {"across the respawn: its far side", 0.07, 20.0f, 7.0f, 40.0f},
        {"before the oldest kept: the oldest", -0.5, 0.0f, 0.0f, 40.0f},
        {"past the newest: the newest", 0.5, 20.0f, 8.0f, 40.0f},
    };
    RoomTimeline timeline;
    const float rival[] = {0.0f, 1.0f, 2.0f, 3.0f, 20.0f};
    for (int i = 0; i < 5; ++i) timeline.Add(Room(10.0f * i, rival[i], 2.0f * i), 0.02 * i);
    for (const auto& c : cases) {
        const auto drawn = timeline.At(c.when, kOwn);
        ASSERT_NE(drawn, nullptr) << c.name;
        EXPECT_NEAR(X(*drawn, kOther), c.other, 1e-3f) << c.name;
        EXPECT_NEAR(drawn->ball->position.x, c.ball, 1e-3f) << c.name;
        EXPECT_NEAR(X(*drawn, kOwn), c.own, 1e-3f) << c.name;
    }
}

// The drawn record is the newest in all but positions, and drawing never changes a record taken in.
TEST(RoomTimeline, TheDrawnRoomIsTheNewestButForPositions) {
    RoomTimeline timeline;
    EXPECT_EQ(timeline.At(0.0, kOwn), nullptr);
    auto first = Room(0.0f, 0.0f, 0.0f);
    auto second = Room(1.0f, 1.0f, 1.0f);
    second->state = GameState::Playing;
    second->players[1]->dynamic->skillGauge = 7.0f;
    timeline.Add(first, 0.0);
    timeline.Add(second, 0.02);
    const auto drawn = timeline.At(0.01, kOwn);
    EXPECT_EQ(drawn->state, GameState::Playing);
    EXPECT_EQ(drawn->players[1]->dynamic->skillGauge, 7.0f);
    EXPECT_EQ(drawn->players[0], second->players[0]) << "the person's seat is the newest one itself";
    EXPECT_EQ(X(*second, kOther), 1.0f);
    EXPECT_EQ(second->ball->position.x, 1.0f);
    EXPECT_EQ(timeline.At(1.0, kOwn), second);
}

// Records of a 50 Hz room come in on a 60 Hz device's frames, so their arrivals are 17 or 33 ms
// apart. Drawn a short delay behind, a rival flying at a steady speed moves on screen by nearly the
// same step every frame, where following the arrivals themselves would stutter.
TEST(RoomTimeline, RecordsOnUnevenFramesMoveEvenly) {
    RoomTimeline timeline;
    const double frame = 1.0 / 60.0;
    const float speed = 10.0f;
    std::vector<float> steps;
    double nextRecord = 0.0;
    float lastX = NAN;
    for (int f = 0; f < 240; ++f) {
        const double now = f * frame;
        // The newest record that reached the device by this frame.
        bool arrived = false;
        while (nextRecord <= now) {
            nextRecord += 0.02;
            arrived = true;
        }
        const float x = speed * static_cast<float>(nextRecord - 0.02);
        if (arrived) timeline.Add(Room(0.0f, x, x), now);
        const auto drawn = timeline.At(now - RoomTimeline::kDelaySeconds, kOwn);
        const float shown = X(*drawn, kOther);
        if (f > 60) steps.push_back(shown - lastX);  // after the beat is learnt
        lastX = shown;
    }
    const float expected = speed * static_cast<float>(frame);
    const auto [low, high] = std::minmax_element(steps.begin(), steps.end());
    EXPECT_GT(*low, 0.8f * expected) << "never (nearly) stands still";
    EXPECT_LT(*high, 1.2f * expected) << "never leaps";
    EXPECT_NEAR(timeline.interval(), 0.02, 0.002);
}

// After a stall the beat starts again from the arrival, so the drawing doesn't lag behind for long.
TEST(RoomTimeline, AfterAStallTheBeatStartsAgainFromTheArrival) {
    RoomTimeline timeline;
    for (int i = 0; i < 30; ++i) timeline.Add(Room(0.0f, i, i), 0.02 * i);
    const double late = 0.02 * 29 + 0.3;
    timeline.Add(Room(0.0f, 30.0f, 30.0f), late);
    EXPECT_DOUBLE_EQ(timeline.newestStamp(), late);
}

}  // namespace
}  // namespace Velkor
