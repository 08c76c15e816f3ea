#pragma once

#include "engine/ui/button.h"
#include "profile/crates/crate_settings.h"
#include "profile/items/item_data.h"
#include "screens/dialogs/dialog_base.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Velkor {

// Shows what a player got: a full page for each new character or mode, then a row of tiles
// for everything when some item has no page of its own (coins, cards, crates). True once closed.
class RewardUI : public DialogBase<bool, ItemList, RewardUI> {
public:
    static constexpr float kTileInterval = 0.5f;       // seconds between tiles appearing
    static constexpr float kCrateShakeSeconds = 0.9f;  // the crate rattles, then bursts open

    std::vector<ItemData> rewardPages;  // still to show, the first is on screen
    std::vector<ItemData> rewardItems;  // the tiles
    int showRewardItemIndex = 0;        // tiles shown so far
    bool tilesShown = false;
    bool wideRow = false;  // four or more tiles
    // The character page's figures ("{0:F1}"): speed, and power as the ball's acceleration x 100.
    std::string pageSpeed, pagePower;
    std::string pageSound;  // the clip the page on screen came with
    // While a crate opens: its contents wait behind it, then come out one tile at a time.
    std::optional<CrateType> openingCrate;
    bool crateOpening = false;

    // Shows what a crate held: the crate first, opening, then its contents one by one.
    engine::Task<bool> ShowCrate(CrateType type, ItemList items);

    static bool HasPage(ItemType type) { return type == ItemType::Character || type == ItemType::GameMode; }

    // The page's OK: a character or mode that can be unlocked goes to where that is done.
    void OnClickPageOK();
    void OnClickOK();
    void ShowNextPage();
    void Update() override;

protected:
    void OnAwake() override;
    engine::Task<bool> OnShow(ItemList items) override;
    void OnClose(const bool& result) override;
    void OnEscapeKeyPressed(EscapeKeyEvent& event) override;

private:
    void BuildPage(const ItemData& item);
    void BuildTiles();
    void ShowNextRewardItem();
    void BuildCrate(CrateType type);
    void OpenCrate();
    engine::ui::Widget* crateWidget_ = nullptr;
    std::optional<CrateType> nextCrate_;  // for the showing ShowCrate starts
    float crateTimer_ = 0.0f;
    engine::ui::Widget* content_ = nullptr;
    std::vector<engine::ui::Widget*> tileWidgets_;
    float tileTimer_ = 0.0f;
    std::function<void()> deferred_;
};

}  // namespace Velkor
