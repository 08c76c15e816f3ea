/*
 * Validates a profile after it has been read from JSON, and clears default histories before it is
 * read. Walker descends through records, pointers, vectors and maps, choosing a rule by each
 * member's type and building the member's path on the way. CheckStoredProfile adds the rules that
 * depend on a member's meaning rather than its type, and clamps weights only once nothing has been
 * refused. DropSeededHistories must run on the fresh profile before the JSON is read into it, as
 * LoadUserDataAsync does.
 */
#include "profile/user/stored_profile_check.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>

namespace Velkor {
namespace {

std::string Join(const std::string& path, std::string_view member) {
    return path.empty() ? std::string(member) : path + "." + std::string(member);
}

// Walks every member of a record: enumerations must hold a declared value, numbers must be finite
// and 64-bit integers (all lifetime counters in the profile) must not be negative.
struct Walker {
    std::optional<std::string> problem;

    void Fail(const std::string& path, const std::string& what) {
        // Only the first problem is kept; later calls cannot overwrite it.
        if (!problem) problem = path + " " + what;
    }

    template <class T>
    void Visit(const std::string& path, T& value) {
        if (problem) return;
        if constexpr (json_form::Record<T>) {
            // Expands to one Visit per registered field, in registration order, each with the
            // field's name added to the path. A member missing from its VELKOR_RECORD list is
            // therefore not checked.
            std::apply([&](const auto&... field) { (Visit(Join(path, field.name()), value.*(field.member)), ...); },
                       json_form::kFields<T>);
        } else if constexpr (engine::NamedEnum<T>) {
            if (!engine::EnumTableOf<T>().NameOf(static_cast<int>(value)))
                Fail(path, fmt::format("is {0}, not a known value", static_cast<int>(value)));
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!std::isfinite(value)) Fail(path, "is not a finite number");
        } else if constexpr (std::same_as<T, std::int64_t>) {
            // Plain int members match no branch and pass unexamined, because some, such as a
            // trophy change, may be negative; those that may not are checked through AtLeastZero.
            if (value < 0) Fail(path, fmt::format("is {0}, not a count", value));
        } else if constexpr (json_form::IsSharedPtr<T>::value) {
            // An empty pointer is accepted, so code that uses the profile must still test for it.
            if (value) Visit(path, *value);
        } else if constexpr (json_form::IsVector<T>::value) {
            for (std::size_t i = 0; i < value.size(); ++i) Visit(fmt::format("{0}[{1}]", path, i), value[i]);
        } else if constexpr (json_form::IsMap<T>::value) {
            // Keys only extend the path, as in currencyMap.Coin.count; the rules apply to the
            // mapped items.
            for (auto& [key, item] : value) {
                if constexpr (engine::NamedEnum<typename T::key_type>)
                    Visit(Join(path, engine::EnumToString(key)), item);
                else
                    Visit(Join(path, key), item);
            }
        }
    }

    void AtLeastZero(const std::string& path, int value) {
        if (value < 0) Fail(path, fmt::format("is {0}, not 0 or more", value));
    }
};

void ClampWeights(GameBasicStats* stats) {
    if (!stats) return;
    // std::clamp would let a NaN through, so this relies on Walker having refused non-finite
    // numbers first.
    stats->recentWinRate = std::clamp(stats->recentWinRate, 0.0f, 1.0f);
    for (auto& entry : stats->recentResultHistory)
        if (entry) entry->winWeight = std::clamp(entry->winWeight, 0.0f, 1.0f);
}

}  // namespace

std::optional<std::string> CheckStoredProfile(UserData& data) {
    Walker walker;
    walker.Visit("", data);
    for (const auto& [id, character] : data.ownedCharactersMap) {
        if (!character) continue;
        const std::string path = "ownedCharactersMap." + engine::EnumToString(id);
        walker.AtLeastZero(path + ".level", character->level);
        walker.AtLeastZero(path + ".rank", character->rank);
        walker.AtLeastZero(path + ".card", character->card);
    }
    for (const auto& [type, currency] : data.currencyMap)
        if (currency) walker.AtLeastZero("currencyMap." + engine::EnumToString(type) + ".count", currency->count);
    // Returning before the clamping leaves a refused profile unaltered.
    if (walker.problem) return walker.problem;
    if (auto& stats = data.stats) {
        // The cast gives the list a single element type; it points at the base part of the same
        // TeamSoccerStats record.
        for (GameBasicStats* s : {stats->totalGameStats.get(), static_cast<GameBasicStats*>(stats->teamSoccerStats.get()),
                                  stats->lastManStandingStats.get(), stats->dodgeBallStats.get()})
            ClampWeights(s);
    }
    return std::nullopt;
}

void DropSeededHistories(const nlohmann::json& stored, UserData& fresh) {
    const auto stats = stored.find("stats");
    if (stats == stored.end() || !stats->is_object() || !fresh.stats) return;
    auto& s = *fresh.stats;
    const std::pair<const char*, GameBasicStats*> records[] = {
        {"totalGameStats", s.totalGameStats.get()},
        {"teamSoccerStats", s.teamSoccerStats.get()},
        {"lastManStandingStats", s.lastManStandingStats.get()},
        {"dodgeBallStats", s.dodgeBallStats.get()},
    };
    for (const auto& [name, record] : records) {
        const auto it = stats->find(name);
        // The record is cleared only when its own history is present in the JSON. One stored
        // without a history keeps the five seeded entries.
        if (record && it != stats->end() && it->is_object() && it->contains("recentResultHistory"))
            record->recentResultHistory.clear();
    }
}

}  // namespace Velkor
