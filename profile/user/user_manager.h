#pragma once

#include "core/settings/settings_loader.h"
#include "core/startup/base_manager.h"
#include "core/time/date_time.h"
#include "engine/util/event.h"
#include "profile/items/item_data.h"
#include "profile/user/user.h"
#include "profile/user/user_data.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Velkor {

struct AuthUser;

struct UserManagerSettings {
    static constexpr const char* kTypeName = "UserManagerSettings";
    // Whether start-up signs in anonymously when no account is signed in.
    bool autoSignAnonymous = true;
};
VELKOR_RECORD(UserManagerSettings, autoSignAnonymous)

// The cloud function "getTime" answers this.
struct ServerTimeResult {
    std::string isoFormat;
};
VELKOR_RECORD(ServerTimeResult, isoFormat)

// Owns the person's account and saved profile. Everything that changes the profile changes
// `userData` here and then asks for a save; each save writes the whole profile.
class UserManager : public BaseManager<UserManager> {
public:
    static constexpr const char* kTypeName = "UserManager";

    std::string version = "v1";
    std::optional<DateTime> serverTime;  // the server's clock, kept running with the frame clock
    std::shared_ptr<UserData> userData = std::make_shared<UserData>();
    ResourceSettingsLoader<UserManagerSettings> settings;
    engine::Event<UserManager*, const User&> OnUserProfileChanged;
    engine::Event<UserManager*, int> OnCoinChanged;
    // Raised when a save did not reach the store, with the reason; the game tells the person. The
    // profile in memory is kept and stored again every few seconds until a save succeeds.
    engine::Event<UserManager*, const std::string&> OnSaveFailed;

    std::optional<std::string> GetInitializingDisplayName() override { return "Loading User Data..."; }
    void UpdateFromBootstrap() override;

    // Why the last save failed; none once a save succeeded.
    const std::optional<std::string>& saveFailure() const { return saveFailure_; }

    // "user_data/v1/{userId}/basic"; empty when no one is signed in.
    std::string ProfilePath() const;

    DateTime Now() const;
    const std::optional<User>& CurrentUser() const { return currentUser_; }
    std::shared_ptr<UserCharacterData> CurrentCharacter() const;
    CharacterId SelectedCharacterId() const { return userData->selectedCharacterId; }
    void SetSelectedCharacterId(CharacterId id) { userData->selectedCharacterId = id; }
    std::shared_ptr<Velkor::UserSettings> UserSettings();
    std::shared_ptr<UserStats> Stats() const { return userData->stats; }

    std::vector<CharacterId> OwnedCharacterIds() const;
    const std::map<CharacterId, std::shared_ptr<UserCharacterData>>& OwnedCharacterMap() const;
    bool HasCharacter(CharacterId id) const;
    std::shared_ptr<UserCharacterData> GetCharacter(CharacterId id) const;
    const std::vector<CharacterId>& UnlockableCharacterIds() const { return userData->unlockableCharacterIds; }
    bool IsUnlockableCharacter(CharacterId id) const;

    int CoinCount() { return GetCurrencyCount(CurrencyType::Coin); }
    void SetCoinCount(int v) { SetCurrencyCount(CurrencyType::Coin, v); }
    int StarCount() { return GetCurrencyCount(CurrencyType::Star); }
    void SetStarCount(int v) { SetCurrencyCount(CurrencyType::Star, v); }
    int BoltCount() { return GetCurrencyCount(CurrencyType::Bolt); }
    void SetBoltCount(int v) { SetCurrencyCount(CurrencyType::Bolt, v); }
    int GetCurrencyCount(CurrencyType type);

    std::shared_ptr<CooldownInstance> GetCooldownInstance(const std::string& id) const;
    bool IsCooldown(const std::string& id) const;
    const std::vector<int>& ClaimedTrophyRoadIndices() const { return userData->claimedTrophyRoadIndices; }
    bool IsClaimedTrophyRoad(int index) const;
    int TotalTrophyCount() const;
    int TotalCardCount() const;
    bool IsLockedGameMode(GameMode mode) const;
    const std::vector<GameMode>& UnlockableGameMode() const { return userData->unlockableGameMode; }
    bool IsUnlockableGameMode(GameMode mode) const;
    bool NeedTutorial() const { return !userData->flags || !userData->flags->tutorial; }
    UserGuideStep GetGuideStep() const;
    bool CanUpgradeCharacter(CharacterId id) const;

    // Changes; none of them saves.
    void AddCharacter(CharacterId id);
    void AddUnlockableCharacter(CharacterId id);
    void RemoveUnlockableCharacter(CharacterId id);
    void MakeSureCurrency(CurrencyType type);
    void SetCurrencyCount(CurrencyType type, int count);
    // False, with an error logged and the balance kept, when the sum would not fit an int.
    bool AddCurrencyCount(CurrencyType type, int n);
    bool PayCurrencyCount(CurrencyType type, int n);
    void SetCooldownInstance(const std::string& id, std::shared_ptr<CooldownInstance> cooldown);
    void RemoveCooldownInstance(const std::string& id);
    void AddClaimedTrophyRoad(int index);
    void RemoveClaimedTrophyRoad(int index);
    void UnlockGameMode(GameMode mode);
    void AddUnlockableGameMode(GameMode mode);
    void RemoveUnlockableGameMode(GameMode mode);
    void FinishTutorial();
    void SetGuideStep(UserGuideStep step);
    void SetNextGuideStep();

    engine::Task<std::optional<User>> SignInAnonymousAsync();
    // False, with the reason logged, when the stored profile does not read or holds values out of
    // range; the profile in memory is then left as it was.
    engine::Task<bool> LoadUserDataAsync();
    // False when the profile could not be stored (see OnSaveFailed).
    engine::Task<bool> SaveUserDataAsync();
    engine::Task<bool> UpdateServerTime();
    engine::Task<bool> UpdateUserDisplayName(std::string name);
    engine::Task<bool> ResetUserData();

protected:
    engine::Task<bool> OnInitializeAsync() override;
    engine::Task<bool> OnTerminate() override;

private:
    void OnAuthStateChanged();
    void SetAuthUser(std::shared_ptr<const AuthUser> user);
    void PrepareNewUser();
    void UpdateUserProperties();
    void TrimResultHistories();

    std::shared_ptr<const AuthUser> authUser_;
    std::optional<User> currentUser_;
    engine::Event<>::Token authToken_ = 0;
    std::uint64_t adsToken_ = 0;
    bool subscribedToAuth_ = false;
    std::optional<std::string> saveFailure_;
    float saveRetryIn_ = 0.0f;  // real seconds until the next attempt
};

}  // namespace Velkor
