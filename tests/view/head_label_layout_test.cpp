// Name labels of ships close together are moved apart so each stays readable.
#include "view/player/head_label_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Velkor::LabelBox;

bool Overlap(const LabelBox& a, const LabelBox& b) { return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y; }

LabelBox At(float x, float y) { return {{x, y}, {x + 100.0f, y + 24.0f}}; }

TEST(SpreadLabelsTest, NoTwoLabelsOverlapAndTheLowestKeepsItsPlace) {
    struct Case {
        const char* name;
        std::vector<LabelBox> boxes;
        std::vector<float> wantTop;  // each box's top after the spread
    };
    const Case cases[] = {
        {"apart", {At(0, 100), At(300, 100)}, {100, 300 - 300 + 100}},
        {"on top of each other", {At(0, 100), At(10, 100)}, {100, 100 - 26}},
        {"the lower one stays", {At(0, 90), At(20, 100)}, {100 - 26, 100}},
        {"three in a pile", {At(0, 100), At(5, 105), At(10, 110)}, {110 - 52, 110 - 26, 110}},
        {"lifted into a third", {At(0, 100), At(10, 110), At(50, 80)}, {110 - 26, 110, 110 - 52}},
        {"side by side, touching", {At(0, 100), At(100, 100)}, {100, 100}},
    };
    for (const Case& c : cases) {
        std::vector<LabelBox> boxes = c.boxes;
        Velkor::SpreadLabels(boxes, 2.0f);
        ASSERT_EQ(boxes.size(), c.wantTop.size()) << c.name;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_FLOAT_EQ(boxes[i].min.y, c.wantTop[i]) << c.name << " box " << i;
            EXPECT_FLOAT_EQ(boxes[i].max.y - boxes[i].min.y, 24.0f) << c.name << " box " << i;
            EXPECT_FLOAT_EQ(boxes[i].min.x, c.boxes[i].min.x) << c.name << " box " << i;  // only ever moved up
            for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(Overlap(boxes[i], boxes[j])) << c.name << " boxes " << j << " and " << i;
        }
    }
}

// In a crowd every label ends clear of every ship, its own included, and of the other labels.
TEST(SpreadLabelsTest, LabelsStandClearOfTheShips) {
    struct Case {
        const char* name;
        std::vector<LabelBox> boxes;
        std::vector<LabelBox> ships;
        std::vector<float> wantTop;
    };
    const LabelBox ship{{0.0f, 90.0f}, {80.0f, 150.0f}};
    const Case cases[] = {
        {"over its own ship", {At(0, 100)}, {ship}, {90 - 2 - 24}},
        {"clear already", {At(0, 40)}, {ship}, {40}},
        {"a crowd of two over two ships", {At(0, 100), At(30, 110)}, {ship, {{40, 60}, {120, 100}}}, {60 - 2 - 24 - 26, 60 - 2 - 24}},
    };
    for (const Case& c : cases) {
        std::vector<LabelBox> boxes = c.boxes;
        Velkor::SpreadLabels(boxes, 2.0f, c.ships);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_FLOAT_EQ(boxes[i].min.y, c.wantTop[i]) << c.name << " box " << i;
            for (const LabelBox& s : c.ships) EXPECT_FALSE(Overlap(boxes[i], s)) << c.name << " box " << i;
            for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(Overlap(boxes[i], boxes[j])) << c.name << " boxes " << j << " and " << i;
        }
    }
}

// The spread depends only on where the labels are, not on the order they are given in, so two
// labels do not swap places from one frame to the next.
TEST(SpreadLabelsTest, TheOrderOfTheLabelsDoesNotChangeWhereTheyGo) {
    std::vector<LabelBox> forward = {At(0, 100), At(10, 104), At(20, 96)};
    std::vector<LabelBox> backward = {forward[2], forward[1], forward[0]};
    Velkor::SpreadLabels(forward, 2.0f);
    Velkor::SpreadLabels(backward, 2.0f);
    for (std::size_t i = 0; i < forward.size(); ++i) EXPECT_FLOAT_EQ(forward[i].min.y, backward[2 - i].min.y) << i;
}

}  // namespace
