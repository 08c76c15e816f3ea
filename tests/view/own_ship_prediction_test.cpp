#include "view/player/own_ship_prediction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace Velkor {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

OwnShipPrediction::Frame At(glm::vec3 server, glm::vec2 input, float speed, double now) {
    OwnShipPrediction::Frame f;
    f.server = server;
    f.input = input;
    f.speed = speed;
    f.deltaTime = kFrame;
    f.now = now;
    return f;
}

// The frame a stick is pushed, the ship is drawn moving by it, before any record could show it;
// a ship that can't move stays.
TEST(OwnShipPrediction, TheStickMovesTheShipInTheSameFrame) {
    struct Case {
        const char* name;
        glm::vec2 input;
        float speed;
        glm::vec3 moved;  // by the frame's step, at least
    };
    const Case cases[] = {
        {"full stick right", {1.0f, 0.0f}, 12.0f, {12.0f * kFrame, 0.0f, 0.0f}},
        {"half stick forward", {0.0f, 0.5f}, 12.0f, {0.0f, 0.0f, 6.0f * kFrame}},
        {"rooted or shooting", {1.0f, 0.0f}, 0.0f, {0.0f, 0.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        OwnShipPrediction p;
        const glm::vec3 start{3.0f, 0.0f, -2.0f};
        for (int i = 0; i < 10; ++i) p.Step(At(start, {0.0f, 0.0f}, c.speed, i * kFrame));
        const glm::vec3 drawn = p.Step(At(start, c.input, c.speed, 10 * kFrame));
        const glm::vec3 moved = drawn - start;
        EXPECT_GE(glm::dot(moved, c.moved), glm::dot(c.moved, c.moved) - 1e-6f) << c.name;
        if (c.speed == 0.0f) {
            EXPECT_EQ(drawn, start) << c.name;
        }
    }
}

// Told the ship is elsewhere, the drawing glides there over a few frames, without a jump; a ship
// that turned up far away (a blitz, a respawn) is drawn there at once.
TEST(OwnShipPrediction, ACorrectionGlidesAndOnlyAFarOneSnaps) {
    struct Case {
        const char* name;
        float error;
        bool snaps;
    };
    const Case cases[] = {{"a small miss", 0.6f, false}, {"a wall's push", 2.5f, false}, {"a blitz", 12.0f, true}};
    for (const auto& c : cases) {
        OwnShipPrediction p;
        p.Step(At({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f}, 10.0f, 0.0));
        const glm::vec3 server{c.error, 0.0f, 0.0f};
        const float first = p.Step(At(server, {0.0f, 0.0f}, 10.0f, kFrame)).x;
        if (c.snaps) {
            EXPECT_EQ(first, c.error) << c.name;
            continue;
        }
        EXPECT_GT(first, 0.0f) << c.name;
        EXPECT_LT(first, 0.3f * c.error) << c.name << ": no jump";
        float x = first;
        for (int i = 2; i < 40; ++i) x = p.Step(At(server, {0.0f, 0.0f}, 10.0f, i * kFrame)).x;
        EXPECT_NEAR(x, c.error, 1e-3f) << c.name << ": converges to the server's";
    }
}

// A flight against a server that shows the stick 80 ms later and the ship moved by it a step after:
// the drawing moves at once and evenly, stays where the ship really is, learns the delay, and
// once the stick is let go ends where the server has the ship.
TEST(OwnShipPrediction, AFlightStaysWhereTheShipReallyIsAndEndsOnTheServers) {
    const float speed = 10.0f;
    const double echo = 0.08, moved = 0.1;
    const auto stick = [](double t) { return t >= 0.5 && t < 1.5 ? glm::vec2(1.0f, 0.0f) : glm::vec2(0.0f); };
    // Where the server has the ship at t: flown by the stick as it stood `moved` earlier.
    const auto flown = [&](double t) {
        const double from = 0.5 + moved, to = std::clamp(t, from, 1.5 + moved);
        return glm::vec3(speed * static_cast<float>(std::max(0.0, to - from)), 0.0f, 0.0f);
    };
    OwnShipPrediction p;
    float last = 0.0f;
    for (int i = 0; i <= 150; ++i) {
        const double t = i * kFrame;
        OwnShipPrediction::Frame f = At(flown(t), stick(t), speed, t);
        f.serverDirection = stick(t - echo);
        const float x = p.Step(f).x;
        if (t >= 0.5 && t < 0.5 + kFrame) {
            EXPECT_GT(x, 0.0f) << "moves in the frame the stick is pushed";
        }
        if (t > 0.9 && t < 1.5) {
            EXPECT_NEAR(x - last, speed * kFrame, 0.1f * speed * kFrame) << "even steps at " << t;
            EXPECT_NEAR(x, speed * static_cast<float>(t - 0.5), 0.1f) << "where the stick has flown it, at " << t;
        }
        last = x;
    }
    EXPECT_NEAR(p.latency(), moved, 0.02);
    for (int i = 151; i < 200; ++i) {
        OwnShipPrediction::Frame f = At(flown(i * kFrame), {0.0f, 0.0f}, speed, i * kFrame);
        last = p.Step(f).x;
    }
    EXPECT_NEAR(last, flown(10.0).x, 1e-3f);
}

// Pushing into a wall that holds the ship where it is, the drawing goes no deeper than the stick's
// delay explains, and comes back out once the stick is let go.
TEST(OwnShipPrediction, AShipHeldAtAWallIsNotDrawnInsideIt) {
    const float speed = 10.0f;
    OwnShipPrediction p;
    OwnShipPrediction::Frame f = At({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f}, speed, 0.0);
    p.Step(f);
    f.input = {1.0f, 0.0f};
    float deepest = 0.0f;
    for (int i = 1; i < 120; ++i) {
        f.now = i * kFrame;
        if (f.now >= 0.05) f.serverDirection = f.input;  // the server took the stick, but the wall holds
        deepest = std::max(deepest, p.Step(f).x);
    }
    EXPECT_LE(deepest, speed * p.latency() + 1e-3f);
    f.input = {0.0f, 0.0f};
    for (int i = 120; i < 180; ++i) {
        f.now = i * kFrame;
        p.Step(f);
    }
    EXPECT_NEAR(p.position().x, 0.0f, 1e-3f);
}

// A stick the server shows back only long after (it wasn't flying the ship: a goal, a death) is no
// measure of the delay.
TEST(OwnShipPrediction, AStickShownBackOnlyMuchLaterIsNoMeasure) {
    OwnShipPrediction p;
    OwnShipPrediction::Frame f = At({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f}, 0.0f, 0.0);
    p.Step(f);
    f.input = {0.0f, 1.0f};
    f.now = 0.1;
    f.serverDirection = {1.0f, 0.0f};  // the first stick, 100 ms on
    p.Step(f);
    const float measured = p.latency();
    EXPECT_NEAR(measured, 0.12f, 1e-3f);
    f.now = 3.0;
    f.serverDirection = {0.0f, 1.0f};  // the second, three seconds on
    p.Step(f);
    EXPECT_EQ(p.latency(), measured);
}

}  // namespace
}  // namespace Velkor
