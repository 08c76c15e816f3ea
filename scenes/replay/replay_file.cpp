/*
 * Turns a replay into one checksummed block of bytes and back. Encode writes the head, the packed
 * stream and the sum; Decode takes them apart in the order head, version, size, checksum, summary,
 * stream, and gives up at the first that fails. Read and Write put files around these two, while
 * ReadSummary parses only the head. Reasons for a refusal travel back as text, and an empty text
 * means success.
 */
#include "scenes/replay/replay_file.h"

#include "engine/io/files.h"
#include "engine/util/bounded_json.h"
#include "engine/util/fnv1a.h"

#include <fmt/format.h>

#include <fstream>
#include <limits>

namespace Velkor::ReplayFile {
namespace {

using nlohmann::json;

constexpr std::size_t kSumBytes = 17;  // 16 hex digits and a newline

json SummaryJson(const ReplaySummary& s) {
    return {{"gameVersion", s.gameVersion}, {"mode", s.mode}, {"date", s.date}, {"result", s.result}, {"lengthSeconds", s.lengthSeconds}, {"online", s.online}, {"began", s.began}};
}

// Throws json exceptions on a wrong shape; the caller says the file is damaged.
ReplaySummary SummaryFrom(const json& j) {
    // Every key is required, since `at` throws on a missing one; a field added here must be
    // written by SummaryJson too, or no file will read.
    ReplaySummary s;
    s.gameVersion = j.at("gameVersion").get<std::string>();
    s.mode = j.at("mode").get<std::string>();
    s.date = j.at("date").get<std::string>();
    s.result = j.at("result").get<std::string>();
    s.lengthSeconds = j.at("lengthSeconds").get<double>();
    s.online = j.at("online").get<bool>();
    s.began = j.at("began").get<std::map<std::string, std::string>>();
    return s;
}

// The stream: each tick's time, its poses (against the tick before when there are as many, so
// most are a byte) and its changes.
std::string EncodeStream(const Replay& replay) {
    json ticks = json::array();
    const std::vector<std::int32_t>* last = nullptr;
    for (const auto& t : replay.ticks) {
        // Poses {1000, 52} after {998, 52} are written as {2, 0}; the first tick, or one with
        // another number of poses, is written whole. The difference is taken in 64 bits because
        // two 32-bit values can lie further apart than 32 bits hold: 2147483647 less -1 is
        // 2147483648.
        const bool whole = !last || last->size() != t.poses.size();
        json poses = json::array();
        for (std::size_t i = 0; i < t.poses.size(); ++i)
            poses.push_back(whole ? std::int64_t{t.poses[i]} : std::int64_t{t.poses[i]} - (*last)[i]);
        json changes = json::array();
        for (const auto& [path, value] : t.changes) changes.push_back(json::array({path, value}));
        ticks.push_back(json::array({t.micros, whole, std::move(poses), std::move(changes)}));
        last = &t.poses;
    }
    const auto bytes = json::to_msgpack(json{{"ticks", std::move(ticks)}, {"input", replay.input}});
    return {bytes.begin(), bytes.end()};
}

// Empty when read; otherwise what is wrong.
std::string DecodeStream(std::string_view bytes, Replay& replay) {
    std::string why;
    json stream = engine::ParseBoundedMsgpack(bytes, engine::kMaxJsonDepth, &why);
    if (stream.is_discarded() || !stream.is_object()) return "its stream does not read";
    try {
        const auto& ticks = stream.at("ticks");
        if (!ticks.is_array() || ticks.size() > kMaxTicks) return "its stream holds no list of ticks";
        replay.ticks.reserve(ticks.size());
        // Starting from zero refuses a negative first time as well; two ticks at the same time are
        // allowed.
        std::int64_t lastMicros = 0;
        for (const auto& t : ticks) {
            if (!t.is_array() || t.size() != 4) return "a tick is not a time, poses and changes";
            ReplayTick tick;
            tick.micros = t[0].get<std::int64_t>();
            if (tick.micros < lastMicros) return "its ticks go back in time";
            lastMicros = tick.micros;
            const bool whole = t[1].get<bool>();
            const auto& poses = t[2];
            // Points into the tick decoded last, so it must not be used after the push_back that
            // ends this round. It is null for the first tick, which therefore has to be whole.
            const auto* last = replay.ticks.empty() ? nullptr : &replay.ticks.back().poses;
            if (!poses.is_array() || (!whole && (!last || last->size() != poses.size()))) return "a tick's poses do not follow";
            // Undoes the differences of EncodeStream: a stored 2 over a last pose of 998 gives
            // 1000 again.
            for (std::size_t i = 0; i < poses.size(); ++i) {
                const std::int64_t v = poses[i].get<std::int64_t>() + (whole ? 0 : (*last)[i]);
                if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
                    return "a tick's pose is out of range";
                tick.poses.push_back(static_cast<std::int32_t>(v));
            }
            for (const auto& c : t[3]) {
                if (!c.is_array() || c.size() != 2 || !c[0].is_string()) return "a tick's change is not a path and a value";
                tick.changes.emplace_back(c[0].get<std::string>(), c[1]);
            }
            replay.ticks.push_back(std::move(tick));
        }
        // An empty path means the room itself. The first change has to carry it, for later ones
        // only alter parts of a room that must already be there.
        if (replay.ticks.empty() || replay.ticks.front().changes.empty() || !replay.ticks.front().changes.front().first.empty())
            return "its stream does not start with the whole room";
        replay.input = stream.at("input");
        if (!replay.input.is_array()) return "its input is not a list of frames";
    } catch (const json::exception&) {
        return "its stream has the wrong shape";
    }
    return {};
}

// The magic line and the summary line: the summary and where the stream starts, or why not.
struct Head {
    json summary;
    std::size_t streamAt = 0;
    std::string why;
};

Head ReadHead(std::string_view bytes) {
    Head head;
    const std::string_view magic = kMagic;
    // Only as much of the magic is compared as there are bytes, so a file that ends inside it,
    // such as "VELKO", passes here and is called cut short below. An empty one would match
    // trivially and is refused by the last condition.
    if (bytes.substr(0, magic.size()) != magic.substr(0, std::min(magic.size(), bytes.size())) || bytes.empty()) {
        head.why = "is not a Velkor replay";
        return head;
    }
    if (bytes.size() < magic.size()) {
        head.why = "is cut short";
        return head;
    }
    const auto end = bytes.find('\n', magic.size());
    if (end == std::string_view::npos || end - magic.size() > kMaxSummaryBytes) {
        // With no newline and no more than kMaxSummaryBytes after the magic, the line may simply
        // have been cut off. A longer line, ended or not, can't come from a short copy and counts
        // as damage.
        head.why = end == std::string_view::npos && bytes.size() - magic.size() <= kMaxSummaryBytes ? "is cut short" : "is damaged";
        return head;
    }
    head.summary = engine::ParseBoundedJson(bytes.substr(magic.size(), end - magic.size()));
    if (head.summary.is_discarded() || !head.summary.is_object()) head.why = "is damaged";
    head.streamAt = end + 1;
    return head;
}

}  // namespace

std::string Encode(const Replay& replay) {
    const std::string stream = EncodeStream(replay);
    json summary = SummaryJson(replay.summary);
    // Goes into the JSON line only, not into ReplaySummary; Decode needs it to tell where the
    // stream ends.
    summary["streamBytes"] = stream.size();
    std::string out = kMagic;
    out += summary.dump();
    out += '\n';
    out += stream;
    // The sum covers the magic, the summary line and the stream, as `out` is hashed before the
    // digits are added to it.
    out += fmt::format("{:016x}\n", engine::Fnv1a64(out));
    return out;
}

Replay Decode(const std::string& bytes, const std::string& gameVersion, std::string& why) {
    why.clear();
    Replay replay;
    Head head = ReadHead(bytes);
    if (!head.why.empty()) {
        why = head.why;
        return {};
    }
    try {
        // The version first: a newer game's file may differ in any other way.
        const auto version = head.summary.at("gameVersion").get<std::string>();
        if (version != gameVersion) {
            why = "was recorded by Velkor " + version + "; this is Velkor " + gameVersion + ", which can't play it";
            return {};
        }
        const auto streamBytes = head.summary.at("streamBytes").get<std::uint64_t>();
        // Bounded before it enters the sum below, so that a huge count can't wrap the total round
        // to a size that fits.
        if (streamBytes > kMaxBytes) {
            why = "is damaged";
            return {};
        }
        // With a 16-byte magic, a 200-byte summary and its newline, the stream starts at 217; 5000
        // bytes of stream and 17 of checksum make 5234. The file must have exactly that size:
        // fewer bytes mean it was cut, more that it is damaged.
        const std::size_t total = head.streamAt + streamBytes + kSumBytes;
        if (bytes.size() != total) {
            why = bytes.size() < total ? "is cut short" : "is damaged";
            return {};
        }
        const std::string_view body(bytes.data(), total - kSumBytes);
        if (fmt::format("{:016x}\n", engine::Fnv1a64(body)) != std::string_view(bytes).substr(total - kSumBytes)) {
            why = "is damaged";
            return {};
        }
        replay.summary = SummaryFrom(head.summary);
        if (const auto bad = DecodeStream(body.substr(head.streamAt), replay); !bad.empty()) {
            why = "is damaged: " + bad;
            return {};
        }
    } catch (const nlohmann::json::exception&) {
        why = "is damaged";
        return {};
    }
    return replay;
}

std::optional<ReplaySummary> ReadSummary(const std::filesystem::path& path) {
    std::error_code ec;
    // A symbolic link is not followed here and so gives no summary, whereas Read does follow one.
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec))) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    // Room for the magic, the longest summary and its newline. Neither version nor checksum is
    // looked at, so a replay can appear in a list and still be refused by Decode.
    std::string start(std::string_view(kMagic).size() + kMaxSummaryBytes + 1, '\0');
    in.read(start.data(), static_cast<std::streamsize>(start.size()));
    // A file shorter than the buffer ends the read early, and one that did not open yields
    // nothing; the count cuts off the unread zeros, and ReadHead refuses an empty start.
    start.resize(static_cast<std::size_t>(in.gcount()));
    Head head = ReadHead(start);
    if (!head.why.empty()) return std::nullopt;
    try {
        return SummaryFrom(head.summary);
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

std::optional<Replay> Read(const std::filesystem::path& path, const std::string& gameVersion, std::string& why) {
    // Checked before opening: a pipe would block the open, a device or a directory read for ever.
    const std::string name = path.string();
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || status.type() == std::filesystem::file_type::not_found) {
        why = name + " does not exist";
        return std::nullopt;
    }
    if (status.type() != std::filesystem::file_type::regular) {
        why = name + " is not a regular file";
        return std::nullopt;
    }
    if (const auto size = std::filesystem::file_size(path, ec); ec || size > kMaxBytes) {
        why = name + " is larger than a replay may be (" + std::to_string(kMaxBytes >> 20) + " MiB)";
        return std::nullopt;
    }
    const auto bytes = engine::ReadFile(path);
    if (!bytes) {
        why = "can't read " + name;
        return std::nullopt;
    }
    std::string bad;
    Replay replay = Decode(*bytes, gameVersion, bad);
    if (!bad.empty()) {
        // Decode's reasons have no subject ("is cut short"), so the name in front completes the
        // sentence.
        why = name + " " + bad;
        return std::nullopt;
    }
    return replay;
}

bool Write(const std::filesystem::path& path, const Replay& replay, std::string& why) {
    return engine::WriteFileAtomically(path, Encode(replay), &why);
}

}  // namespace Velkor::ReplayFile
