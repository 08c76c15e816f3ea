#include "engine/loop/application.h"

#include "engine/loop/app_local.h"
#include "engine/scene/game_object.h"
#include "engine/scene/templates.h"
#include "engine/util/random.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const engine::AppLocal<int> g_counter;

// Applications side by side in one process (a server's rooms): each has its own values, templates
// and random stream, and the one running a frame is the current one.
TEST(Applications, EachHoldsItsOwnValuesTemplatesAndRandomStream) {
    auto a = std::make_unique<engine::Application>();
    auto b = std::make_unique<engine::Application>();  // current from here
    EXPECT_EQ(&engine::Application::Current(), b.get());
    *g_counter.Find() = 2;
    engine::Templates::Register("Thing", [](engine::GameObject* parent) { return engine::GameObject::Create("b", parent); });
    engine::Random::Seed(7);
    {
        engine::Application::Scope scope(*a);
        EXPECT_EQ(&engine::Application::Current(), a.get());
        EXPECT_EQ(*g_counter.Find(), 0);
        EXPECT_FALSE(engine::Templates::Has("Thing"));
        *g_counter.Find() = 1;
        engine::Random::Seed(7);
    }
    EXPECT_EQ(&engine::Application::Current(), b.get());
    EXPECT_EQ(*g_counter.Find(), 2);
    EXPECT_TRUE(engine::Templates::Has("Thing"));

    // Draws from one leave the other's stream where it was.
    std::vector<int> fromB, fromA;
    for (int i = 0; i < 5; ++i) fromB.push_back(engine::Random::Range(0, 1000));
    {
        engine::Application::Scope scope(*a);
        for (int i = 0; i < 5; ++i) fromA.push_back(engine::Random::Range(0, 1000));
    }
    EXPECT_EQ(fromA, fromB);

    // A frame makes its application current for its length.
    int seen = 0;
    a->present.Subscribe([&] { seen = *g_counter.Find(); });
    a->Tick(0.02f);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(&engine::Application::Current(), b.get());

    // The first one going leaves the second current; the second going leaves none.
    a.reset();
    EXPECT_EQ(&engine::Application::Current(), b.get());
    b.reset();
    EXPECT_FALSE(engine::Application::HasCurrent());
}

// A match installs its own stream for its lifetime; going back restores the application's.
TEST(Applications, AnInstalledStreamIsDrawnFromUntilItIsRemoved) {
    engine::Application app;
    engine::Random::Seed(3);
    auto match = std::make_shared<engine::RandomStream>(3);
    app.UseRandom(match);
    const int fromMatch = engine::Random::Range(0, 1 << 30);
    app.UseRandom(nullptr);
    EXPECT_EQ(engine::Random::Range(0, 1 << 30), fromMatch);  // the own stream had not moved
}

}  // namespace
