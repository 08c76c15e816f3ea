#pragma once

#include "profile/user/user_data.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>

namespace Velkor {

// A stored profile is outside data: after reading it, values no game code could have written are
// refused, naming the member ("stats.totalGameStats.playCount is -3, not a count"). Weights and
// win rates, which are means of results between 0 and 1, are clamped into that range instead.
std::optional<std::string> CheckStoredProfile(UserData& data);

// A stored history is the one that was saved: the seeded entries of a new player are dropped from
// every statistics record whose history `stored` (the profile's JSON) holds, before it is read.
void DropSeededHistories(const nlohmann::json& stored, UserData& fresh);

}  // namespace Velkor
