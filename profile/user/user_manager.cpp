/*
 * Keeps the signed-in account and its profile in memory and moves the profile between there and
 * the cloud database. Start-up loads the settings, follows account changes, signs in if needed,
 * fetches the server time and then reads the profile at a path built from currentUser_. Queries
 * and changes work on the shared userData alone, so a change reaches the database only with a
 * later SaveUserDataAsync. A failed save leaves saveFailure_ set, and both the update method and
 * termination use that to try again. Reward items at the end apply themselves through the same
 * change methods.
 */
#include "profile/user/user_manager.h"

#include "core/analytics/analytics.h"
#include "core/time/date_string.h"
#include "core/time/game_clock.h"
#include "core/util/saturating_add.h"
#include "core/util/string_extensions.h"
#include "engine/time/time.h"
#include "profile/characters/character_manager.h"
#include "profile/crates/tavri_crate_reminder.h"
#include "profile/trophy/trophy_system.h"
#include "profile/user/stored_profile_check.h"
#include "services/ads/ads_manager.h"
#include "services/firebase/firebase_manager.h"
#include "services/notifications/notifications_manager.h"

#include <fmt/format.h>

#include <algorithm>

namespace Velkor {
namespace {

// The same text ShopProduct::CoolDownId builds for the product id "crate_tavri", so a cool-down
// stored under this key is the one the shop checks for that product. The two must change together.
constexpr const char* kTavriCooldownId = "shop_product_crate_tavri";
// Real seconds between attempts to store a profile whose last save failed.
constexpr float kSaveRetrySeconds = 5.0f;

template <typename T>
bool Contains(const std::vector<T>& v, const T& x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

}  // namespace

// A negative amount lowers the trophies but not the rank: at rank 3, a new total the table puts at
// rank 2 gives max(3, 2) = 3. The same max discards the -1 that GetRank answers below the first
// threshold.
void UserCharacterData::AddTrophy(int trophies) {
    SaturatingAddTo(trophy, trophies);
    // Without a trophy system there is no table to ask, so the rank stands in for itself and stays
    // unchanged.
    const int newRank = TrophySystem::InstanceExists() ? TrophySystem::Instance()->GetRank(trophy) : rank;
    rank = std::max(rank, newRank);
}

// ---- start-up and lifecycle -------------------------------------------------------------

engine::Task<bool> UserManager::OnInitializeAsync() {
    // The settings come first because autoSignAnonymous is read from them further down.
    if (!settings.Load()) co_return false;
    if (!FirebaseManager::InstanceExists()) {
        engine::Log::Error("[UserManager:OnInitializeAsync] Firebase is not ready.");
        co_return false;
    }
    // Game time follows the server-based clock kept here, and falls back to the device's UTC time
    // once this manager is gone.
    GameClock::SetSource([ref = engine::Ref<UserManager>(this)] {
        return ref ? ref->Now() : DateTime::UtcNow();
    });
    // Weak handles: a manager whose start-up failed is never terminated, but may still go away.
    authToken_ = FirebaseManager::Instance()->auth->StateChanged.Subscribe([ref = engine::Ref<UserManager>(this)] {
        if (ref) ref->OnAuthStateChanged();
    });
    // Every advert that starts showing counts in the lifetime statistics.
    adsToken_ = AdsManager::OnShowStarted().Subscribe([ref = engine::Ref<UserManager>(this)](AdsUnitId) {
        // The count changes in memory only and reaches the database with the next save.
        if (ref && ref->userData->stats) SaturatingAddTo(ref->userData->stats->adsWatchedCount, std::int64_t{1});
    });
    // Tells OnTerminate that authToken_ was really issued; a start-up that stopped earlier has
    // nothing to unsubscribe.
    subscribedToAuth_ = true;
    // Called once directly so that an account already signed in is known before currentUser_ is
    // tested below.
    OnAuthStateChanged();

    // Anonymous sign-in is tried only when no account is present, and start-up fails if it yields
    // none. With the setting off and nobody signed in, start-up still succeeds, but no profile is
    // read.
    if (settings.data->autoSignAnonymous && !currentUser_) {
        co_await SignInAnonymousAsync();
        if (!currentUser_) co_return false;
    }
    if (currentUser_) {
        // Fetched before the profile so that Now() can already answer with server time while the
        // profile is being loaded.
        co_await UpdateServerTime();
        co_return co_await LoadUserDataAsync();
    }
    co_return true;
}

engine::Task<bool> UserManager::OnTerminate() {
    // A last chance for a profile whose save failed.
    if (saveFailure_) co_await SaveUserDataAsync();
    // The Firebase manager may already be gone at shutdown, so it and its auth object are checked
    // before the token is handed back.
    if (subscribedToAuth_ && FirebaseManager::InstanceExists() && FirebaseManager::Instance()->auth)
        FirebaseManager::Instance()->auth->StateChanged.Unsubscribe(authToken_);
    subscribedToAuth_ = false;
    AdsManager::OnShowStarted().Unsubscribe(adsToken_);
    GameClock::ResetSource();
    co_return true;
}

void UserManager::UpdateFromBootstrap() {
    // Unscaled time keeps the server clock running at real speed even when game time is slowed or
    // paused.
    if (serverTime) *serverTime += TimeSpan::FromFractionalSeconds(engine::time().unscaledDeltaTime);
    // The short-circuit makes the countdown run only while a failure is recorded. The save is
    // started without waiting for its result, which shows up in saveFailure_.
    if (saveFailure_ && (saveRetryIn_ -= engine::time().unscaledDeltaTime) <= 0.0f) SaveUserDataAsync();
}

// Handles sign-in, sign-out and account switches alike: a null user clears the current account,
// and only a present one is reported to analytics.
void UserManager::OnAuthStateChanged() {
    auto* firebase = FirebaseManager::Instance();
    auto user = firebase ? firebase->CurrentUser() : nullptr;
    // Compares the pointers, not the contents, so a repeated notification for the same account
    // object does nothing.
    if (user == authUser_) return;
    SetAuthUser(std::move(user));
    if (currentUser_) Analytics::SetUserId(currentUser_->userId);
}

// Sets both fields together, because currentUser_ is a copy derived from authUser_ and goes stale
// if only one changes. Null clears both.
void UserManager::SetAuthUser(std::shared_ptr<const AuthUser> user) {
    authUser_ = std::move(user);
    currentUser_ = authUser_ ? std::optional<User>(User::From(*authUser_)) : std::nullopt;
}

// With version "3" and user id "abc" this gives "user_data/3/abc/basic". Without an account it is
// empty, so callers check currentUser_ before using it.
std::string UserManager::ProfilePath() const {
    if (!currentUser_) return {};
    return "user_data/" + version + "/" + currentUser_->userId + "/basic";
}

// The device's clock stands in until a server time has been received.
DateTime UserManager::Now() const { return serverTime ? *serverTime : DateTime::UtcNow(); }

// ---- asynchronous operations ------------------------------------------------------------

engine::Task<std::optional<User>> UserManager::SignInAnonymousAsync() {
    if (!FirebaseManager::InstanceExists()) {
        engine::Log::Error("[UserManager:SignInAnonymousAsync] Firebase is not ready");
        co_return std::nullopt;
    }
    auto user = co_await FirebaseManager::Instance()->SignInAnonymousAsync();
    // Stored here rather than left to the auth event, so the caller can test currentUser_ as soon
    // as the task ends. A null result clears the account.
    SetAuthUser(std::move(user));
    co_return currentUser_;
}

engine::Task<bool> UserManager::LoadUserDataAsync() {
    if (!FirebaseManager::InstanceExists()) {
        engine::Log::Error("[UserManager:LoadUserDataAsync] Firebase is not ready.");
        co_return false;
    }
    if (!currentUser_) {
        engine::Log::Error("[UserManager:LoadUserDataAsync] CurrentUser is null.");
        co_return false;
    }
    std::string failure;
    try {
        nlohmann::json stored = co_await FirebaseManager::Instance()->database->GetValueAsync(ProfilePath());
        if (!stored.is_null()) {
            // The stored profile is read into a separate object and becomes userData only after
            // the check has passed. If anything throws before that, the profile in memory stays as
            // it was.
            auto loaded = std::make_shared<UserData>();
            // Must run before FromJson: fresh statistics records already hold five seeded results,
            // three draws and two defeats. It also needs `stored` intact, and the next line moves
            // from it.
            DropSeededHistories(stored, *loaded);
            FromJson(std::move(stored), *loaded);
            // The check may clamp values inside `loaded`. A refused profile is thrown to the
            // handler below, so it ends like a failed read: logged, reported and answered with
            // false, which also fails start-up.
            if (auto problem = CheckStoredProfile(*loaded)) throw std::runtime_error("the stored profile is damaged: " + *problem);
            userData = std::move(loaded);
        } else {
            // A null value means nothing is stored for this account yet. The profile already in
            // memory is then used and prepared; nothing is written to the database here.
            PrepareNewUser();
        }
        // Fills the id for a new profile as well as for a stored one that lacks it.
        if (userData->uid.empty()) userData->uid = currentUser_->userId;
        co_return true;
    } catch (const std::exception& e) {
        failure = fmt::format("[UserManager:LoadUserDataAsync] loading user data failed. {0}", e.what());
    }
    engine::Log::Error(failure);
    Analytics::LogEvent("event_game_error", "message", failure);
    co_return false;
}

// A new player waits one day for the first Tavri crate: while the cool-down set here runs,
// ShopProduct::CanBuy refuses the product.
void UserManager::PrepareNewUser() {
    CooldownData day{CooldownTimeUnit::day, 1};
    SetCooldownInstance(kTavriCooldownId, std::make_shared<CooldownInstance>(day.MakeNewFromNow()));
    // The reminder is set for the same one-day wait, in local time. Without a notifications
    // manager it is skipped and the cool-down still applies.
    if (auto* notifications = NotificationsManager::Instance())
        SendTavriCrateReminder(*notifications, DateTime::UtcNow().ToLocalTime() + TimeSpan::FromDays(1));
}

engine::Task<bool> UserManager::SaveUserDataAsync() {
    if (!FirebaseManager::InstanceExists()) {
        engine::Log::Error("[UserManager:SaveUserDataAsync] Firebase is not ready.");
        co_return false;
    }
    if (!currentUser_) {
        engine::Log::Error("[UserManager:SaveUserDataAsync] CurrentUser is null.");
        co_return false;
    }
    // Has to come before the JSON text is made, or overlong histories would be stored uncut.
    TrimResultHistories();
    std::string failure;
    try {
        // Replaces the whole profile document. The text is built before the write is awaited, so a
        // change made while the write is running is not part of it and needs another save.
        co_await FirebaseManager::Instance()->database->SetRawJsonValueAsync(ProfilePath(), ToJsonText(*userData));
        // Clearing the failure stops the retries in UpdateFromBootstrap and the extra attempt in
        // OnTerminate.
        saveFailure_.reset();
        UpdateUserProperties();
        co_return true;
    } catch (const std::exception& e) {
        failure = e.what();
    }
    // The profile in memory stays as it is and is stored again later; the person is told.
    engine::Log::Error("[UserManager:SaveUserDataAsync] saving user data failed. {0}", failure);
    // The failure and a new countdown are recorded before the event fires, so listeners find the
    // manager already waiting for its retry. Each further failure starts the wait afresh.
    saveFailure_ = failure;
    saveRetryIn_ = kSaveRetrySeconds;
    OnSaveFailed.Invoke(this, failure);
    co_return false;
}

// Answers true on each path, since a missing server time is not treated as an error. A failed call
// or an unreadable date leaves serverTime as it was.
engine::Task<bool> UserManager::UpdateServerTime() {
    auto* firebase = FirebaseManager::Instance();
    if (!firebase) co_return true;
    auto result = co_await firebase->CallFunctions<ServerTimeResult>("getTime");
    if (result) {
        if (auto t = ISOStringToDateTime(result->isoFormat)) serverTime = t->ToUniversalTime();
    }
    co_return true;
}

engine::Task<bool> UserManager::UpdateUserDisplayName(std::string name) {
    if (!FirebaseManager::InstanceExists()) {
        engine::Log::Error("[UserManager:UpdateUserDisplayName] Firebase is not ready");
        co_return false;
    }
    auto* firebase = FirebaseManager::Instance();
    co_await firebase->UpdateUserDisplayName(name);
    // currentUser_ holds a copy of the name, so it is rebuilt from the account before listeners
    // are told; otherwise they would receive the old name.
    SetAuthUser(firebase->CurrentUser());
    if (currentUser_) OnUserProfileChanged.Invoke(this, *currentUser_);
    co_return true;
}

// Removes the stored profile first and blanks the display name second, so a failed removal leaves
// the name alone. userData in memory is not touched: a later save would store it again.
engine::Task<bool> UserManager::ResetUserData() {
    std::string failure;
    try {
        auto* firebase = FirebaseManager::Instance();
        // Throwing sends this case through the same logging and false result as a database
        // failure.
        if (!firebase || !currentUser_) throw std::runtime_error("no signed-in user");
        co_await firebase->database->RemoveValueAsync(ProfilePath());
        co_await firebase->UpdateUserDisplayName("");
        SetAuthUser(firebase->CurrentUser());
        co_return true;
    } catch (const std::exception& e) {
        failure = e.what();
    }
    engine::Log::Error("[UserManager:ResetUserData] {0}", failure);
    co_return false;
}

void UserManager::TrimResultHistories() {
    // A stored history longer than the maximum (written by hand, or by an older build) is cut to
    // the newest entries before writing.
    auto& stats = userData->stats;
    if (!stats) return;
    // The braced list needs one element type, hence the conversion of the soccer record to its
    // base. The copied pointers share the profile's records, so trimming reaches the profile
    // itself: a history of 12 loses its 2 oldest entries.
    for (const auto& s : {stats->totalGameStats, std::shared_ptr<GameBasicStats>(stats->teamSoccerStats),
                          stats->lastManStandingStats, stats->dodgeBallStats}) {
        if (s) s->TrimResultHistory();
    }
}

// Sends a summary of the profile to analytics after a successful save, so the figures describe a
// state that was stored.
void UserManager::UpdateUserProperties() {
    const auto& owned = userData->ownedCharactersMap;
    int maxRank = 0, maxLevel = 0;
    for (const auto& [_, c] : owned) {
        if (!c) continue;
        maxRank = std::max(maxRank, c->rank);
        maxLevel = std::max(maxLevel, c->level);
    }
    // Missing crate statistics are reported as zeros, so the four crate properties are sent
    // regardless.
    const auto crates = userData->stats && userData->stats->cratesStats ? *userData->stats->cratesStats : CratesStats{};
    Analytics::SetUserProperty("coin", CoinCount());
    Analytics::SetUserProperty("card_count", TotalCardCount());
    Analytics::SetUserProperty("trophy_count", TotalTrophyCount());
    Analytics::SetUserProperty("character_count", static_cast<int>(owned.size()));
    Analytics::SetUserProperty("total_open_crate_count", crates.totalOpenCount);
    Analytics::SetUserProperty("total_open_recycler_crate_count", crates.recyclerOpenCount);
    Analytics::SetUserProperty("total_open_star_crate_count", crates.starOpenCount);
    Analytics::SetUserProperty("total_open_tavri_crate_count", crates.tavriOpenCount);
    Analytics::SetUserProperty("max_pilot_rank", maxRank);
    // Levels are stored from 0, so a ship shown to the player as level 1 is reported as 0.
    Analytics::SetUserProperty("max_ship_level", maxLevel);
}

// ---- queries ----------------------------------------------------------------------------

std::shared_ptr<UserCharacterData> UserManager::CurrentCharacter() const { return GetCharacter(SelectedCharacterId()); }

std::shared_ptr<Velkor::UserSettings> UserManager::UserSettings() {
    // Creates the record on first use, so callers never get null, and what they change lands in
    // the profile. The Velkor:: prefix is needed because this method's name hides the struct's.
    if (!userData->settings) userData->settings = std::make_shared<Velkor::UserSettings>();
    return userData->settings;
}

std::vector<CharacterId> UserManager::OwnedCharacterIds() const {
    std::vector<CharacterId> ids;
    for (const auto& [id, _] : userData->ownedCharactersMap) ids.push_back(id);
    return ids;
}

const std::map<CharacterId, std::shared_ptr<UserCharacterData>>& UserManager::OwnedCharacterMap() const {
    // The reference belongs to the present userData. LoadUserDataAsync replaces that object, so
    // don't keep the reference across a load.
    return userData->ownedCharactersMap;
}

bool UserManager::HasCharacter(CharacterId id) const { return userData->ownedCharactersMap.contains(id); }

// Null when the character is not owned. The pointer is shared with the profile, so writing through
// it changes the profile directly, as ItemData does when it adds cards.
std::shared_ptr<UserCharacterData> UserManager::GetCharacter(CharacterId id) const {
    auto it = userData->ownedCharactersMap.find(id);
    return it == userData->ownedCharactersMap.end() ? nullptr : it->second;
}

bool UserManager::IsUnlockableCharacter(CharacterId id) const {
    // Ownership wins: an owned character is not unlockable even if its id is still in the list.
    return !HasCharacter(id) && Contains(userData->unlockableCharacterIds, id);
}

int UserManager::GetCurrencyCount(CurrencyType type) {
    // Asking for a currency creates its entry with 0, which is why this query is not const and why
    // the lookup below cannot meet a null entry.
    MakeSureCurrency(type);
    return userData->currencyMap[type]->count;
}

std::shared_ptr<CooldownInstance> UserManager::GetCooldownInstance(const std::string& id) const {
    auto it = userData->cooldownMap.find(id);
    return it == userData->cooldownMap.end() ? nullptr : it->second;
}

bool UserManager::IsCooldown(const std::string& id) const {
    auto c = GetCooldownInstance(id);
    // An id without an entry counts as ready, not as cooling down.
    return c && c->IsCooldown();
}

bool UserManager::IsClaimedTrophyRoad(int index) const { return Contains(userData->claimedTrophyRoadIndices, index); }

int UserManager::TotalTrophyCount() const {
    int total = 0;
    for (const auto& [_, c] : userData->ownedCharactersMap)
        if (c) total += c->trophy;
    return total;
}

int UserManager::TotalCardCount() const {
    int total = 0;
    for (const auto& [_, c] : userData->ownedCharactersMap)
        if (c) total += c->card;
    return total;
}

// Locked simply means not in the unlocked list, so an empty list locks all modes.
bool UserManager::IsLockedGameMode(GameMode mode) const { return !Contains(userData->unlockedGameMode, mode); }

bool UserManager::IsUnlockableGameMode(GameMode mode) const {
    return IsLockedGameMode(mode) && Contains(userData->unlockableGameMode, mode);
}

UserGuideStep UserManager::GetGuideStep() const {
    // A profile without flags is treated as being at the first guide step.
    return userData->flags ? userData->flags->guideStep : UserGuideStep::FirstGame;
}

bool UserManager::CanUpgradeCharacter(CharacterId id) const {
    auto character = GetCharacter(id);
    auto* characters = CharacterManager::Instance();
    if (!character || !characters || !characters->settings.data) return false;
    const auto& table = *characters->settings.data;
    // Must precede the table access: a negative level would turn into a huge index in the cast,
    // and a character at the maximum level has no further upgrade.
    if (character->level < 0 || character->level >= table.characterMaxLevel()) return false;
    // The entry at the current level holds the cost of leaving it: level 0 reads upgrades[0]. Both
    // cards and coins must cover it, and nothing is spent here.
    const auto& upgrade = table.upgrades[static_cast<std::size_t>(character->level)];
    if (!upgrade) return false;
    // Counting coins may create the entry; the profile is otherwise untouched.
    const int coins = const_cast<UserManager*>(this)->CoinCount();
    return character->card >= upgrade->requiredCards && coins >= upgrade->requiredCoins;
}

// ---- changes ----------------------------------------------------------------------------

void UserManager::AddCharacter(CharacterId id) {
    // A character already owned keeps its level, trophies, cards and original date.
    if (!HasCharacter(id)) {
        auto c = std::make_shared<UserCharacterData>();
        c->id = id;
        c->getTime = ToISOString(Now());
        userData->ownedCharactersMap[id] = std::move(c);
    }
    // Runs even when the character was already owned, which keeps owned ids out of the unlockable
    // list.
    std::erase(userData->unlockableCharacterIds, id);
}

void UserManager::AddUnlockableCharacter(CharacterId id) {
    // Both tests are needed to keep the list free of owned characters and duplicates.
    if (!HasCharacter(id) && !Contains(userData->unlockableCharacterIds, id)) userData->unlockableCharacterIds.push_back(id);
}

void UserManager::RemoveUnlockableCharacter(CharacterId id) { std::erase(userData->unlockableCharacterIds, id); }

void UserManager::MakeSureCurrency(CurrencyType type) {
    // Indexing the map inserts a null pointer for a new type, which the next line fills at once.
    // An entry that was present but null is repaired the same way.
    auto& entry = userData->currencyMap[type];
    if (!entry) entry = std::make_shared<UserCurrencyData>(UserCurrencyData{type, 0});
}

void UserManager::SetCurrencyCount(CurrencyType type, int count) {
    MakeSureCurrency(type);
    auto& entry = *userData->currencyMap[type];
    // Read before the overwrite because the analytics amount is the change: going from 200 to 150
    // coins logs -50.
    const int old = entry.count;
    entry.count = count;
    // Only coins have a change event and an analytics entry; other currencies are set silently.
    if (type != CurrencyType::Coin) return;
    OnCoinChanged.Invoke(this, count);
    Analytics::LogEvent("event_earn_currency", "amount", count - old);
}

bool UserManager::AddCurrencyCount(CurrencyType type, int n) {
    const int balance = GetCurrencyCount(type);
    int sum = 0;
    // Detects a sum that does not fit an int before it is used. For example, 2147483000 + 1000
    // exceeds 2147483647, so the call answers false and the balance stays 2147483000.
    if (__builtin_add_overflow(balance, n, &sum)) {
        engine::Log::Error("[UserManager:AddCurrencyCount] {0} {1} + {2} is out of range; the balance is kept.",
                           engine::EnumToString(type), balance, n);
        return false;
    }
    SetCurrencyCount(type, sum);
    return true;
}

bool UserManager::PayCurrencyCount(CurrencyType type, int n) {
    const int balance = GetCurrencyCount(type);
    // Paying the exact balance is allowed and leaves 0; with 100 in hand, a price of 500 is
    // refused and nothing is taken.
    if (balance < n) return false;
    SetCurrencyCount(type, balance - n);
    return true;
}

void UserManager::SetCooldownInstance(const std::string& id, std::shared_ptr<CooldownInstance> cooldown) {
    // Replaces an earlier cool-down under the same id, as happens when ShopProduct::Buy starts a
    // new one after a purchase.
    userData->cooldownMap[id] = std::move(cooldown);
}

void UserManager::RemoveCooldownInstance(const std::string& id) { userData->cooldownMap.erase(id); }

void UserManager::AddClaimedTrophyRoad(int index) {
    auto& list = userData->claimedTrophyRoadIndices;
    // The early return and the sort keep the list ascending and without duplicates: adding 1 to
    // {0, 2} gives {0, 1, 2}, and adding it again changes nothing.
    if (Contains(list, index)) return;
    list.push_back(index);
    std::sort(list.begin(), list.end());
}

void UserManager::RemoveClaimedTrophyRoad(int index) { std::erase(userData->claimedTrophyRoadIndices, index); }

void UserManager::UnlockGameMode(GameMode mode) {
    if (IsLockedGameMode(mode)) userData->unlockedGameMode.push_back(mode);
    // Done even when the mode was already unlocked, so a mode does not stay in both lists.
    std::erase(userData->unlockableGameMode, mode);
}

void UserManager::AddUnlockableGameMode(GameMode mode) {
    if (IsLockedGameMode(mode) && !Contains(userData->unlockableGameMode, mode)) userData->unlockableGameMode.push_back(mode);
}

void UserManager::RemoveUnlockableGameMode(GameMode mode) { std::erase(userData->unlockableGameMode, mode); }

void UserManager::FinishTutorial() {
    // The flags may be null, so they are created with their defaults before the write.
    if (!userData->flags) userData->flags = std::make_shared<UserFlags>();
    userData->flags->tutorial = true;
}

void UserManager::SetGuideStep(UserGuideStep step) {
    if (!userData->flags) userData->flags = std::make_shared<UserFlags>();
    userData->flags->guideStep = step;
}

void UserManager::SetNextGuideStep() {
    const UserGuideStep step = GetGuideStep();
    // Logged before the step changes, so the funnel names the step just completed.
    Analytics::LogFunnel("funnel_guide_" + ToLowerAscii(engine::EnumToString(step)));
    // Relies on the steps being numbered without gaps: Upgrade (4) leads to PathOfHonorForNewMode
    // (5). Callers must stop at Finished (8), the last named step.
    SetGuideStep(static_cast<UserGuideStep>(static_cast<int>(step) + 1));
}

// ---- rewards ----------------------------------------------------------------------------

void ItemData::GiveThisToUser() const {
    // Changes the profile in memory only; saving is left to the caller. Without a user manager
    // nothing is given.
    auto* user = UserManager::Instance();
    if (!user) return;
    // In the cases below, `return` means the item was dealt with, while `break` means extraInfo
    // named no known character or mode and leads to the error line after the switch.
    switch (itemType) {
        case ItemType::Crates:
            engine::Log::Error("Please don't use GiveThisToUser for crates. Use CratesSystem");
            return;
        case ItemType::Coin:
            user->AddCurrencyCount(CurrencyType::Coin, count);
            return;
        case ItemType::Character: {
            const auto id = engine::TryParseEnum<CharacterId>(extraInfo);
            if (!id) break;
            // An owned character receives `count` as cards. One that is not owned becomes
            // unlockable instead, and `count` plays no part.
            if (auto owned = user->GetCharacter(*id)) {
                SaturatingAddTo(owned->card, count);
            } else {
                user->AddUnlockableCharacter(*id);
                Analytics::LogEvent("event_unlockable_ship", "ship", ToLowerAscii(extraInfo));
            }
            return;
        }
        case ItemType::GameMode: {
            const auto mode = engine::TryParseEnum<Velkor::GameMode>(extraInfo);
            if (!mode) break;
            // A mode that is already unlocked gives nothing. For a locked one the event is logged
            // even if the mode was already listed as unlockable.
            if (user->IsLockedGameMode(*mode)) {
                user->AddUnlockableGameMode(*mode);
                Analytics::LogEvent("event_unlockable_mode", "mode", ToLowerAscii(extraInfo));
            }
            return;
        }
        case ItemType::CharacterCard: {
            const auto id = engine::TryParseEnum<CharacterId>(extraInfo);
            if (!id) break;
            // Cards for a character the player does not own are dropped without an error line.
            if (auto owned = user->GetCharacter(*id)) SaturatingAddTo(owned->card, count);
            return;
        }
        default:
            engine::Log::Error("Can't give item to user {0}", engine::EnumToString(itemType));
            return;
    }
    engine::Log::Error("[ItemData:GiveThisToUser] unknown name \"{0}\" for a {1} item", extraInfo,
                       engine::EnumToString(itemType));
}

void ItemList::GiveThisToUser() const {
    // Items are applied one by one, so one that cannot be given does not hold up the rest. Crates
    // in the list only log an error, so they have to be opened into their contents first.
    for (const auto& item : items)
        if (item) item->GiveThisToUser();
}

}  // namespace Velkor
