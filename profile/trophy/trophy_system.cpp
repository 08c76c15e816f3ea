/*
 * Turns trophy counts into match rewards, character ranks and trophy-road progress by combining
 * the loaded settings tables with the profile held by UserManager. The road methods fetch their
 * entries through RoadItem, which filters out bad indices and entries without a reward. Claim
 * marks live in the profile rather than here, so claiming changes the profile and then saves it.
 * While no settings are loaded, the lookups fall back to fixed answers instead of failing.
 */
#include "profile/trophy/trophy_system.h"

#include "core/analytics/analytics.h"
#include "profile/crates/crates_system.h"
#include "profile/user/user_manager.h"

#include <fmt/format.h>

#include <algorithm>

namespace Velkor {
namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// (total - from) / (to - from), clamped; a zero-length stretch counts as done once reached.
float Progress(int total, int from, int to) {
    // Guards the division below: a stretch of zero or negative length has no meaningful fraction,
    // so only 0 or 1 comes out.
    if (to <= from) return total >= to ? 1.0f : 0.0f;
    // With from 100 and to 200, a total of 150 gives 50 / 100 = 0.5, and a total of 80 would give
    // -0.2 and is clamped to 0.
    return Clamp01(static_cast<float>(total - from) / static_cast<float>(to - from));
}

}  // namespace

std::string TrophyRoadNextReward::ProgressText() const { return fmt::format("{0} / {1}", totalTrophy, requiredTrophy); }

engine::Task<bool> TrophySystem::OnInitializeAsync() {
    if (!settings.Load()) co_return false;
    const auto& table = settings.data->trophyRankTable;
    // A table out of order is reported but does not stop start-up. GetRank depends on the order
    // because it stops at the first threshold that is not reached.
    if (!std::is_sorted(table.begin(), table.end()))
        engine::Log::Error("[TrophySystem:OnInitializeAsync] trophyRankTable is not ascending");
    co_return true;
}

int TrophySystem::GetTrophyReward(GameMode mode, int rank, bool teamMode) const {
    auto* users = UserManager::Instance();
    auto character = users ? users->CurrentCharacter() : nullptr;
    // Without a profile or a selected character the match is rated as if for 0 trophies.
    return GetTrophyRewardFor(mode, rank, teamMode, character ? character->trophy : 0);
}

int TrophySystem::GetTrophyRewardFor(GameMode mode, int rank, bool teamMode, int trophy) const {
    if (!settings.data || rank < 0) return 0;
    const GameMode tableMode = teamMode ? GameMode::TeamSoccer : mode;
    auto it = settings.data->gameModeTrophyRewards.find(tableMode);
    if (it == settings.data->gameModeTrophyRewards.end() || !it->second) {
        engine::Log::Error("[TrophySystem:GetTrophyReward] no trophy table for {0}", engine::EnumToString(tableMode));
        return 0;
    }
    for (const auto& bracket : it->second->items) {
        // The first bracket whose upper end is not below the trophies wins, which is why the
        // brackets must ascend. With upper ends 100 and 200, 100 trophies use the first bracket
        // and 101 the second.
        if (!bracket || bracket->maxTrophyCount < trophy) continue;
        const auto& changes = bracket->trophyCountBasedResult;
        if (static_cast<std::size_t>(rank) >= changes.size()) {
            engine::Log::Error("[TrophySystem:GetTrophyReward] no trophy change for rank {0} in {1}", rank,
                               engine::EnumToString(tableMode));
            return 0;
        }
        return changes[static_cast<std::size_t>(rank)];
    }
    return 0;  // past the last bracket: trophies stop moving
}

int TrophySystem::GetRank(int trophy) const {
    if (!settings.data) return 0;
    int count = 0;
    for (int threshold : settings.data->trophyRankTable) {
        if (trophy < threshold) break;
        ++count;
    }
    // The number of thresholds reached, less one, is the index of the last one reached. With the
    // table 0, 50, 120, 60 trophies reach two thresholds and give rank 1; an empty table gives -1.
    return count - 1;
}

int TrophySystem::GetRequiredTrophy(int rank) const {
    if (rank < 0) return 0;
    if (!settings.data || static_cast<std::size_t>(rank) >= settings.data->trophyRankTable.size())
        return kRequiredTrophyPastTable;
    return settings.data->trophyRankTable[static_cast<std::size_t>(rank)];
}

const std::vector<std::shared_ptr<TrophyRoadItem>>& TrophySystem::GetTrophyRoadRewards() const {
    // The method returns a reference, so the empty answer needs an object that outlives the call.
    static const std::vector<std::shared_ptr<TrophyRoadItem>> empty;
    return settings.data ? settings.data->trophyRoadRewards : empty;
}

std::shared_ptr<TrophyRoadItem> TrophySystem::RoadItem(int index) const {
    const auto& road = GetTrophyRoadRewards();
    if (index < 0 || static_cast<std::size_t>(index) >= road.size()) return nullptr;
    auto item = road[static_cast<std::size_t>(index)];
    // An entry without a reward is treated as absent, so callers may dereference the reward once
    // they hold an item.
    return item && item->reward ? item : nullptr;
}

bool TrophySystem::CanClaimTrophyRoad(int index) const {
    auto* users = UserManager::Instance();
    auto item = RoadItem(index);
    // The pointer tests come first because the later terms dereference them. Reaching the required
    // total exactly is enough.
    return users && item && users->TotalTrophyCount() >= item->requiredTrophyCount && !users->IsClaimedTrophyRoad(index);
}

engine::Task<std::shared_ptr<ItemList>> TrophySystem::ClaimTrophyRoad(int index) {
    if (!CanClaimTrophyRoad(index)) co_return nullptr;
    auto* users = UserManager::Instance();
    // The pointer returned by RoadItem ends with this statement, but the road table still owns the
    // entry, so the reference stays valid.
    const auto& reward = *RoadItem(index)->reward;

    auto items = std::make_shared<ItemList>();
    if (reward.itemType == ItemType::Crates) {
        // Crates on the road are opened as found, with no price and no cool-down.
        const auto type = engine::TryParseEnum<CrateType>(reward.extraInfo);
        auto* crates = CratesSystem::Instance();
        auto opened = type && crates ? crates->OpenCrates(*type) : nullptr;
        if (!opened) {
            // Leave it unclaimed so the reward is not lost to a bad road entry.
            engine::Log::Error("[TrophySystem:ClaimTrophyRoad] can't open crate \"{0}\" of road item {1}",
                               reward.extraInfo, index);
            co_return nullptr;
        }
        *items = opened->reward;
    } else {
        // The reward is copied so that the returned list does not share an object with the
        // settings.
        items->items.push_back(std::make_shared<ItemData>(reward));
    }

    // The items and the claim mark are both applied before the save below, so one stored document
    // holds the two together.
    items->GiveThisToUser();
    users->AddClaimedTrophyRoad(index);
    const UserGuideStep step = users->GetGuideStep();
    // Each of these guide steps waits for one particular claim: the first road item for the
    // character step, the second for the mode step. Claiming another item leaves the guide where
    // it is.
    if ((step == UserGuideStep::PathOfHonorForNewCharacter && index == 0) ||
        (step == UserGuideStep::PathOfHonorForNewMode && index == 1))
        users->SetNextGuideStep();
    co_await users->SaveUserDataAsync();
    Analytics::LogEvent("event_trophy_road_claim", "road_index", index);
    co_return items;
}

bool TrophySystem::SyncTrophyRoadClaim(int index) const {
    auto* users = UserManager::Instance();
    auto item = RoadItem(index);
    if (!users || !item) return false;
    const auto& reward = *item->reward;
    // Stays empty for other reward types and for names that do not parse, and then the existing
    // claim mark is left alone. For a character or mode it is true when the user already has it or
    // has it waiting to be unlocked.
    std::optional<bool> earned;
    if (reward.itemType == ItemType::Character) {
        if (auto id = engine::TryParseEnum<CharacterId>(reward.extraInfo))
            earned = users->HasCharacter(*id) || users->IsUnlockableCharacter(*id);
    } else if (reward.itemType == ItemType::GameMode) {
        if (auto mode = engine::TryParseEnum<GameMode>(reward.extraInfo))
            earned = !users->IsLockedGameMode(*mode) || users->IsUnlockableGameMode(*mode);
    }
    if (earned) {
        if (*earned) users->AddClaimedTrophyRoad(index);
        else users->RemoveClaimedTrophyRoad(index);
    }
    return users->IsClaimedTrophyRoad(index);
}

std::optional<float> TrophySystem::GetTrophyRoadProgress(int index) const {
    auto* users = UserManager::Instance();
    auto from = RoadItem(index);
    auto to = RoadItem(index + 1);
    if (!users || !from || !to) return std::nullopt;
    return Progress(users->TotalTrophyCount(), from->requiredTrophyCount, to->requiredTrophyCount);
}

std::optional<TrophyRoadNextReward> TrophySystem::GetNextTrophyRoadReward() const {
    auto* users = UserManager::Instance();
    if (!users) return std::nullopt;
    const auto& claimed = users->ClaimedTrophyRoadIndices();
    // AddClaimedTrophyRoad keeps the list sorted, so the last entry is the highest. The value -1
    // for an empty list makes item 0 the next one.
    const int highest = claimed.empty() ? -1 : claimed.back();
    auto next = RoadItem(highest + 1);
    if (!next) return std::nullopt;
    auto last = RoadItem(highest);
    TrophyRoadNextReward out;
    out.index = highest + 1;
    out.totalTrophy = users->TotalTrophyCount();
    out.requiredTrophy = next->requiredTrophyCount;
    // Before the first claim the stretch starts at 0 trophies. If the claimed item needs 50 and
    // the next one 120, a total of 85 gives 35 / 70 = 0.5.
    const int from = last ? last->requiredTrophyCount : 0;
    out.progress = Progress(out.totalTrophy, from, out.requiredTrophy);
    out.canClaim = out.totalTrophy >= out.requiredTrophy;
    return out;
}

}  // namespace Velkor
