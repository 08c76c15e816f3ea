/*
 * Checks the depth limit of the JSON parser and the function that measures the depth of a parsed
 * value. Nested builds text of a known depth, which the table feeds to the parser at, just over
 * and far beyond the limit. Accepted text must equal what the plain parser gives; refused text
 * must yield a discarded value and a reason.
 */
#include "engine/util/bounded_json.h"

#include <gtest/gtest.h>

namespace {

// Wraps the number 1 in the given brackets, so Nested(2, "[", "]") is [[1]], with a depth of 2.
std::string Nested(std::size_t levels, const char* open, const char* close) {
    std::string text;
    for (std::size_t i = 0; i < levels; ++i) text += open;
    text += "1";
    for (std::size_t i = 0; i < levels; ++i) text += close;
    return text;
}

TEST(BoundedJsonTest, ParsesWhatFitsAndRefusesWhatNestsTooDeepOrIsNotJson) {
    struct Case {
        std::string text;
        std::size_t maxDepth;
        bool accepted;
        const char* why;  // part of the refusal
    };
    // In the first text the outer object is level 1, the array 2 and the inner object 3, so a
    // limit of 3 accepts it and 2 does not. A bare number has depth 0 and passes even a limit of
    // 0.
    const Case cases[] = {
        {R"({"a":[1,{"b":2}]})", 3, true, ""},
        {R"({"a":[1,{"b":2}]})", 2, false, "nested deeper than 2 levels"},
        {Nested(64, "[", "]"), 64, true, ""},
        {Nested(65, "[", "]"), 64, false, "nested deeper than 64"},
        {Nested(300000, "[", "]"), 64, false, "nested deeper than 64"},  // a crash before, in copies and dumps
        {Nested(100000, "{\"k\":", "}"), 64, false, "nested deeper than 64"},
        {"[1,2", 64, false, "parse error"},
        {"{} trailing", 64, false, "parse error"},
        {"", 64, false, "parse error"},
        {"3", 0, true, ""},
    };
    for (const auto& c : cases) {
        std::string why;
        const auto value = engine::ParseBoundedJson(c.text, c.maxDepth, &why);
        EXPECT_EQ(!value.is_discarded(), c.accepted) << c.text.substr(0, 40);
        if (c.accepted) {
            EXPECT_EQ(value, nlohmann::json::parse(c.text));
        } else {
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
        }
    }
}

TEST(BoundedJsonTest, DepthOfAValueInMemory) {
    EXPECT_EQ(engine::JsonDepth(nlohmann::json(5)), 0u);
    EXPECT_EQ(engine::JsonDepth(nlohmann::json::array()), 1u);
    // The deepest path counts: object, array, object, then the empty array as level 4. The
    // shallower "c" adds nothing.
    EXPECT_EQ(engine::JsonDepth(nlohmann::json::parse(R"({"a":[1,{"b":[]}],"c":{}})")), 4u);
    EXPECT_EQ(engine::JsonDepth(engine::ParseBoundedJson(Nested(64, "[", "]"))), 64u);
}

}  // namespace
