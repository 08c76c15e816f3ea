#pragma once

#include "engine/util/enum_names.h"

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace Velkor {

class Player;

VELKOR_ENUM(ActionType, None = -1, DirectionToRandom = 0, DirectionToBall = 1, DirectionAwayBall = 2, DirectionToEnemy = 3,
            DirectionToEnemyBounce = 4, DirectionAwayEnemy = 5, DirectionToEnemyGoal = 6, DirectionToEnemyGoalBounce = 7,
            DirectionToEnemyGoalRandom = 8, DirectionToOurGoal = 9, DirectionToEnemyGoalPost = 10,
            DirectionToOurGoalPost = 11, DirectionToCenter = 12, DirectionAwayDanger = 13, Capture = 14,
            ReleaseCapture = 15, Skill = 16, Ult = 17)

struct ActionWeightItem {
    ActionType action = ActionType::None;
    float weight = 0.0f;  // not normalised
    bool urgent = false;  // also try the urgent skill when this action runs
};

struct ActionWeights {
    std::vector<ActionWeightItem> items;
    void Add(ActionType type, float weight, bool urgent = false) { items.push_back({type, weight, urgent}); }
    float Total() const;
};

struct ClosestEnemyData {
    bool exists = false;
    Player* enemy = nullptr;
    float distanceInCaptureUnit = 0.0f;
    float distance = 0.0f;
};

struct DecisionCondition {
    Player* aiPlayer = nullptr;
    float distanceFromBall = 0.0f;
    float distanceFromBallInCaptureUnit = 0.0f;
    ClosestEnemyData closestEnemy;
};

// The working data of one computer player's decision step.
struct DecisionData {
    DecisionCondition condition;
    ActionWeights actionWeights;
    std::optional<ActionWeightItem> lastAction;
    int id = 0;

    void Prepare();
    // Draws an item in proportion to the weights (list order, no other tie-break); none when the
    // weights add up to nothing.
    std::optional<ActionWeightItem> PickNext();
};

// The JSON form of an action: its name. Write-only.
struct ActionTypeConverter {
    static constexpr bool CanRead = false;
    static std::string Write(ActionType action) { return engine::EnumToString(action); }
    [[noreturn]] static void Read(const std::string& text);
};

}  // namespace Velkor
