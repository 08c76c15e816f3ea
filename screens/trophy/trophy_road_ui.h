#pragma once

#include "core/startup/bootstrap_initialized.h"
#include "engine/task/task.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "profile/trophy/trophy_settings.h"

#include <memory>
#include <vector>

namespace Velkor {

class TrophyRoadUI;

// One reward on the road: what it gives, the trophies it needs, the bar to the next one, and
// its claim button or claimed mark.
class TrophyRoadItemUI {
public:
    TrophyRoadItemUI(TrophyRoadUI& screen, int index) : screen(&screen), roadIndex(index) {}

    TrophyRoadUI* screen;
    int roadIndex;
    std::shared_ptr<TrophyRoadItem> roadItem;
    engine::ui::Widget* root = nullptr;
    engine::ui::Button* claimButton = nullptr;
    engine::ui::Widget* claimedObject = nullptr;
    engine::ui::Slider* trophyProgress = nullptr;
    engine::ui::Widget* guideBadge = nullptr;

    bool shown = false, claimShown = false, claimedShown = false, guideBadgeShown = false;
    float progress = 0.0f;
    bool hasProgress = false;

    void Build(engine::ui::Widget& strip, float x);
    void Refresh();
    bool CanClaim() const;
    engine::Task<void> OnClickClaim();
};

// The trophy road ("TrophyRoad") as a horizontal strip with the user's marker on it.
class TrophyRoadUI : public BootstrapInitialized {
public:
    static constexpr float kRoadUnit = 470.0f;   // road units per item, for the marker and scrolling
    static constexpr float kItemWidth = 300.0f;  // reference pixels per item on screen

    std::vector<std::unique_ptr<TrophyRoadItemUI>> items;
    engine::ui::ScrollView* trophyScrollRect = nullptr;
    engine::ui::Widget* userTrophyTransform = nullptr;
    engine::ui::Text* userTrophyText = nullptr;
    engine::ui::Slider* firstProgress = nullptr;
    engine::ui::Button* claimAllButton = nullptr;
    bool claimAllShown = false;  // two or more rewards reached and not claimed

    float markerX = 0.0f;       // road units
    float scrollTarget = 0.0f;  // 0 to 1
    int totalTrophies = 0;

    // Where the marker stands (road units) for `total` trophies over these requirements; `current`
    // is kept past the last item.
    static float MarkerPosition(const std::vector<int>& required, int total, float current);
    static float ScrollPosition(float marker, int itemCount);

    void OnBootstrapInitialized() override;
    void OnDestroy() override;
    void Refresh();
    // After a claim: every item and the claim-all offer again, the road left where the person scrolled it.
    void RefreshItems();
    // Indices of the rewards reached and not claimed yet, in road order.
    std::vector<int> Claimable() const;
    // Claims every reward reached, then shows them all in one reward window.
    engine::Task<void> OnClickClaimAll();
    void OnClickBack();
    TrophyRoadItemUI* Item(int index);

private:
    void Build(engine::ui::Widget& root);
    engine::ui::Widget* strip_ = nullptr;
    engine::ui::Widget* markerWidget_ = nullptr;
};

}  // namespace Velkor
