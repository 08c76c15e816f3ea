#include "engine/util/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A handler that takes another out of play while the event runs: the one taken out is not called
// afterwards, in this raise or any later one, and one added while it runs waits for the next.
TEST(Event, HandlersChangedWhileItIsRaised) {
    struct Case {
        const char* name;
        bool removeLater;  // the first handler removes the second
        bool addNew;       // the first handler adds a third
        std::vector<std::string> firstRaise, secondRaise;
    };
    const Case cases[] = {
        {"untouched", false, false, {"a", "b"}, {"a", "b"}},
        {"later one removed", true, false, {"a"}, {"a"}},
        {"one added", false, true, {"a", "b"}, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Event<> event;
        std::vector<std::string> called;
        engine::Event<>::Token second = 0;
        bool changed = false;
        event.Subscribe([&] {
            called.push_back("a");
            if (changed) return;
            changed = true;
            if (c.removeLater) event.Unsubscribe(second);
            if (c.addNew) event.Subscribe([&] { called.push_back("c"); });
        });
        second = event.Subscribe([&] { called.push_back("b"); });
        event.Invoke();
        EXPECT_EQ(called, c.firstRaise);
        called.clear();
        event.Invoke();
        EXPECT_EQ(called, c.secondRaise);
    }
}

TEST(Event, AHandlerMayUnsubscribeItselfAndClearStopsTheRest) {
    engine::Event<int> event;
    std::vector<int> seen;
    engine::Event<int>::Token self = 0;
    self = event.Subscribe([&](int v) {
        seen.push_back(v);
        event.Unsubscribe(self);
    });
    event.Subscribe([&](int v) {
        seen.push_back(v * 10);
        event.Clear();
    });
    event.Subscribe([&](int v) { seen.push_back(v * 100); });
    event.Invoke(1);
    event.Invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 10}));
    EXPECT_TRUE(event.Empty());
}

}  // namespace
