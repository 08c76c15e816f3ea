#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// How deep outside JSON may nest. Copying, dumping and comparing a value recurse once per level,
// so text from a device, a server or a file is refused past this before anything touches it. The
// game's own documents (profiles, room records, settings) stay well under it.
inline constexpr std::size_t kMaxJsonDepth = 64;

// Parses outside text, refusing it when it is not JSON or nests deeper than `maxDepth` (an array
// or object in an array or object is two levels). On refusal the result is discarded
// (`is_discarded()`) and `why`, when given, says what was wrong.
nlohmann::json ParseBoundedJson(std::string_view text, std::size_t maxDepth = kMaxJsonDepth, std::string* why = nullptr);

// The same for MessagePack bytes (the compact room stream's records).
nlohmann::json ParseBoundedMsgpack(std::string_view bytes, std::size_t maxDepth = kMaxJsonDepth, std::string* why = nullptr);

// How deep a value already in memory nests (a scalar is 0), without recursing.
std::size_t JsonDepth(const nlohmann::json& value);

}  // namespace engine
