#pragma once

#include "engine/object/object.h"
#include "engine/task/task.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "profile/user/user_data.h"
#include "rules/results/game_result.h"
#include "rules/results/result_reward_offers.h"
#include "screens/result/match_summary.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Velkor {

// The end of a match: the outcome, the stars, bolts and trophies earned, the character's trophy
// bar climbing through every rank gained, and the advert offers (multiply the rewards, or win
// back a star the star crate's cool-down held back).
namespace Kit {
class Responsive;
}

class ResultUI {
public:
    explicit ResultUI(bool victory) : victory(victory) {}

    // One rank the trophy bar passes through.
    struct Segment {
        int rank = 0;
        int low = 0, high = 0;  // the rank's trophy range
        int from = 0, to = 0;   // the trophies counted across it
        float fromValue = 0.0f, toValue = 0.0f;
    };

    bool victory;
    engine::Object* owner = nullptr;
    engine::ui::Widget* root = nullptr;
    engine::ui::Text* titleText = nullptr;
    engine::ui::Text* characterRankText = nullptr;
    engine::ui::Text* characterTrophy = nullptr;
    engine::ui::Slider* characterTrophySlider = nullptr;
    engine::ui::Widget* pilotProfile = nullptr;
    engine::ui::Widget* allyPilotProfile = nullptr;
    // The first ally's character in team modes, from the match view; none: no ally shown.
    std::function<CharacterId()> firstAllyCharacter;
    CharacterId shownAlly = CharacterId::None;
    engine::ui::Widget* rewardStarObject = nullptr;
    engine::ui::Text* rewardStar = nullptr;
    engine::ui::Text* rewardBolt = nullptr;
    engine::ui::Text* rewardTrophy = nullptr;
    engine::ui::Widget* rankUpReward = nullptr;
    engine::ui::Text* rankUpRewardCount = nullptr;
    engine::ui::Button* doubleRewards = nullptr;
    engine::ui::Button* starRefresh = nullptr;
    engine::ui::Button* continueButton = nullptr;
    // Beside the rewards (below them in portrait): the final score and every pilot's line.
    std::function<MatchSummary()> matchSummary;  // none: no table
    engine::ui::Widget* matchPanel = nullptr;
    engine::ui::Text* finalScoreText = nullptr;
    engine::ui::Text* bestPlayerText = nullptr;
    engine::ui::Widget* pilotRows = nullptr;
    // Under the offers: why the star was held back, or what the multiplier added.
    engine::ui::Text* noticeText = nullptr;

    std::optional<ResultRewardOffers> offers;
    bool shown = false;
    std::string title;
    std::string starText, boltText, trophyText, rankUpText;
    bool starShown = false, starRed = false, trophyLoss = false, rankUpShown = false;
    bool doubleShown = false, starRefreshShown = false;
    MatchSummary summary;
    std::string finalScore, bestPlayer, notice;
    glm::vec4 titleColor{1.0f};
    std::vector<Segment> segments;
    int rankPunches = 0;  // ranks the bar climbs past the old one

    void Build(engine::ui::Widget& parent);
    void Show(const GameResult& result, const GameRewardResult& reward, const UserCharacterData& oldCharacter);
    bool CanDoubleRewards() const;
    void RefreshDoubleRewardButton();
    engine::Task<void> OnClickDoubleRewards();
    engine::Task<void> OnClickStarRefresh();
    void OnClickRetry();
    void OnClickMenu();

    // The bar's ranks from the old record to the new one.
    static std::vector<Segment> TrophySegments(const UserCharacterData& oldCharacter, const UserCharacterData& newCharacter);

    static constexpr float kStarPunchDelay = 1.0f;  // seconds after the advert, so the eye is back on the screen

private:
    void Arrange(bool portrait);
    void ShowSummary(const GameResult& result);
    void SetNotice(const std::string& text);
    void AnimateTrophyBar();
    void PlayMultiplyAnimation(int m);
    const GameRewardResult& reward() const { return offers->reward(); }

    Kit::Responsive* layout_ = nullptr;
    engine::ui::Widget* mainPanel_ = nullptr;
};

// The victory and defeat screens of one match scene, built into its interface layer, and the
// hook the match HUD calls when the match is over.
class ResultScreens {
public:
    ResultUI victory{true};
    ResultUI defeat{false};
    ResultUI* shown = nullptr;
    void Show(const GameResult& result, const GameRewardResult& reward, const UserCharacterData& oldCharacter);
};

// `layer`: the match scene's interface widget (null in a headless run); `owner`: the scene object
// whose lifetime bounds the screens' advert waits.
// `firstAlly` names the first ally's character (the match view's GetAllies), for team modes.
// `summary` reads the finished match's record for the table (none: no table).
std::shared_ptr<ResultScreens> MakeResultScreens(engine::ui::Widget* layer, engine::Object* owner,
                                                 std::function<CharacterId()> firstAlly = {},
                                                 std::function<MatchSummary()> summary = {});

}  // namespace Velkor
