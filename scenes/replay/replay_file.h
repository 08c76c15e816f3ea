#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Velkor {

// One published step of a room: its poses as integers and the rest's changes (paths below the
// room, poses zeroed), exactly as the online rooms publish it.
struct ReplayTick {
    std::int64_t micros = 0;  // since the match's record began, microseconds
    std::vector<std::int32_t> poses;
    std::vector<std::pair<std::string, nlohmann::json>> changes;
};

// What the list of replays shows of one without reading its stream.
struct ReplaySummary {
    std::string gameVersion;
    std::string mode;
    std::string date;    // round-trip UTC form
    std::string result;  // "Win", "Defeat", "Draw" or "Unfinished", as the person's side saw it
    double lengthSeconds = 0.0;
    bool online = false;
    // How the match began, for an offline one: the input recording's meta (mode, seed, ...).
    std::map<std::string, std::string> began;
};

// A whole match kept: its summary, its room record stream and, for an offline match, the device's
// input by frame (each frame's length in seconds and its events as JSON objects).
struct Replay {
    ReplaySummary summary;
    std::vector<ReplayTick> ticks;
    nlohmann::json input = nlohmann::json::array();
};

// A replay file: a magic line, the summary as one JSON line (with the stream's byte count), the
// stream as MessagePack, and a checksum of all before it. A file is checked whole (kind, version,
// size, checksum) before any of it is used.
namespace ReplayFile {

inline constexpr const char* kMagic = "VELKOR-REPLAY 1\n";
// Far past a long match's stream (a three-minute match is well under a megabyte); a bigger file
// is refused before it is read.
inline constexpr std::uintmax_t kMaxBytes = std::uintmax_t{32} << 20;
inline constexpr std::size_t kMaxSummaryBytes = 64 << 10;
inline constexpr std::size_t kMaxTicks = 1'000'000;

std::string Encode(const Replay& replay);
// Empty `why` when read. Otherwise one line: what is wrong with it, and nothing is returned.
Replay Decode(const std::string& bytes, const std::string& gameVersion, std::string& why);
// The summary alone, from the file's start (for lists): none when it is not a replay of ours.
std::optional<ReplaySummary> ReadSummary(const std::filesystem::path& path);

// Reads and checks the file; `why` (one line, naming the file) when refused. Nothing is written.
std::optional<Replay> Read(const std::filesystem::path& path, const std::string& gameVersion, std::string& why);
// Written atomically; false with `why` when it could not be.
bool Write(const std::filesystem::path& path, const Replay& replay, std::string& why);

}  // namespace ReplayFile

}  // namespace Velkor
