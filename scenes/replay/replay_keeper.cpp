/*
 * Stores replays as files in one directory, named by date and mode, and lists them newest first.
 * Keep writes a new file and then has Prune delete the oldest ones past the limits. Files without
 * a readable summary are not listed, so they are neither counted nor deleted.
 */
#include "scenes/replay/replay_keeper.h"

#include <algorithm>
#include <cctype>

namespace Velkor {
namespace {

namespace fs = std::filesystem;

// "2027-01-03T00:36:26.1234567Z" as "20270103T003626-1234567", so names sort as dates do.
std::string Stamp(const std::string& date) {
    std::string out;
    for (const char c : date)
        if (std::isdigit(static_cast<unsigned char>(c)) || c == 'T') out.push_back(c);
    // The first 15 characters are the date, the T and the time to the second; what follows is the
    // fraction.
    if (out.size() > 15) out.insert(15, "-");
    return out;
}

}  // namespace

std::vector<ReplayKeeper::Entry> ReplayKeeper::List() const {
    std::vector<Entry> entries;
    std::error_code ec;
    for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
        const auto& path = it->path();
        if (path.extension() != kExtension || !it->is_regular_file(ec)) continue;
        auto summary = ReplayFile::ReadSummary(path);
        if (!summary) continue;
        entries.push_back({path, std::move(*summary), it->file_size(ec)});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.summary.date != b.summary.date ? a.summary.date > b.summary.date : a.path > b.path;
    });
    return entries;
}

fs::path ReplayKeeper::Keep(const Replay& replay, std::string& why) {
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec) {
        why = "can't make " + dir_.string() + ": " + ec.message();
        return {};
    }
    const std::string stem = Stamp(replay.summary.date) + "-" + replay.summary.mode;
    fs::path path = dir_ / (stem + kExtension);
    // A name already taken, even by a dangling link, gets "-2", then "-3", so no earlier replay is
    // overwritten.
    for (int n = 2; fs::exists(fs::symlink_status(path, ec)); ++n) path = dir_ / (stem + "-" + std::to_string(n) + kExtension);
    if (!ReplayFile::Write(path, replay, why)) return {};
    Prune(path);
    return path;
}

void ReplayKeeper::Prune(const fs::path& kept) {
    std::uintmax_t total = 0;
    std::size_t count = 0;
    std::error_code ec;
    for (const auto& entry : List()) {
        total += entry.bytes;
        // Relies on List's newest-first order. Deleted entries stay in the total: with a limit of
        // 10 and sizes 6, 5 and 1, the 5 goes at 11 and the 1 at 12.
        ++count;
        // The one just kept stays whatever its size: it is the match the person just played.
        if (entry.path != kept && (count > limits_.kept || total > limits_.totalBytes)) fs::remove(entry.path, ec);
    }
}

}  // namespace Velkor
