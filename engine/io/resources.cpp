/*
 * Loads JSON assets from a settings tree under one process-wide root. Resolve turns an asset path
 * into a file path below that root, ReadAsset reads and parses a file, and LoadFile adds the
 * logging. FindUnreadable calls ReadAsset directly, so it hands the reason back instead of logging
 * it. The root is a plain static with no lock, so SetRoot has to come before other threads load.
 */
#include "engine/io/resources.h"

#include "engine/io/files.h"
#include "engine/log/log.h"
#include "engine/util/bounded_json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <unistd.h>

namespace engine::Resources {
namespace fs = std::filesystem;
namespace {

fs::path FindDefaultRoot() {
    if (const char* env = std::getenv("VELKOR_RESOURCES"); env && *env) return env;
    std::array<char, 4096> buf{};
    // readlink does not terminate what it writes, so the string is built from the length returned.
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n > 0) {
        const fs::path exeDir = fs::path(std::string(buf.data(), static_cast<std::size_t>(n))).parent_path();
        // For a program in /opt/v/bin these are /opt/v/bin/settings, then
        // /opt/v/share/velkor/settings.
        for (const fs::path& candidate : {exeDir / "settings", exeDir / "../share/velkor/settings"})
            if (fs::is_directory(candidate)) return fs::weakly_canonical(candidate);
    }
    return fs::current_path() / "settings";
}

fs::path& RootRef() {
    // The search runs once, on the first call; changing VELKOR_RESOURCES after that has no effect.
    static fs::path root = FindDefaultRoot();
    return root;
}

// "Settings/..." names the settings tree itself; anything else is relative to it. Paths that
// try to leave the tree are refused.
std::optional<fs::path> Resolve(const std::string& path) {
    std::string rel = path;
    constexpr std::string_view kPrefix = "Settings";
    if (rel == kPrefix) rel.clear();
    else if (rel.rfind("Settings/", 0) == 0) rel = rel.substr(kPrefix.size() + 1);
    fs::path p(rel);
    // An absolute path must be refused because operator/ would drop the root and return that path
    // alone.
    for (const auto& part : p)
        if (part == ".." || part.is_absolute() || part == "/") return std::nullopt;
    return RootRef() / p;
}

// The asset, or the reason it does not read.
std::optional<Asset> ReadAsset(const fs::path& file, std::string& why) {
    auto text = ReadFile(file);
    if (!text) {
        why = file.string() + " can't be read.";
        return std::nullopt;
    }
    auto json = ParseBoundedJson(*text);
    if (json.is_discarded()) {
        why = file.string() + " is not valid JSON (or nests too deep).";
        return std::nullopt;
    }
    // Copies of the asset share one parsed document, const so that no holder can change it for the
    // others.
    return Asset{file.stem().string(), std::make_shared<const nlohmann::json>(std::move(json))};
}

std::optional<Asset> LoadFile(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return std::nullopt;  // a miss is the caller's to report
    std::string why;
    auto asset = ReadAsset(file, why);
    if (!asset) Log::Error("[Resources:Load] {0}", why);
    return asset;
}

}  // namespace

void SetRoot(const fs::path& root) { RootRef() = root; }
const fs::path& Root() { return RootRef(); }

std::optional<Asset> Load(const std::string& path) {
    auto resolved = Resolve(path);
    if (!resolved) return std::nullopt;
    // The extension is appended rather than replaced, so "Skills/Laser.v2" finds Laser.v2.json.
    return LoadFile(resolved->string() + ".json");
}

bool Exists(const std::string& path) {
    auto resolved = Resolve(path);
    std::error_code ec;
    return resolved && fs::exists(resolved->string() + ".json", ec);
}

std::optional<std::string> FindUnreadable() {
    std::error_code ec;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(RootRef(), ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory iteration has no set order; sorting makes repeated runs report the same file
    // first.
    std::sort(files.begin(), files.end());
    std::string why;
    for (const auto& f : files)
        if (!ReadAsset(f, why)) return why;
    return std::nullopt;
}

std::vector<Asset> LoadAll(const std::string& path, std::vector<std::string>* unreadable) {
    std::vector<Asset> assets;
    auto resolved = Resolve(path);
    std::error_code ec;
    // A refused path or a missing folder gives an empty list and adds nothing to `unreadable`.
    if (!resolved || !fs::is_directory(*resolved, ec)) return assets;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(*resolved, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        // LoadFile has already logged the reason for a file that does not parse, so just its name
        // is passed on.
        if (auto a = LoadFile(f))
            assets.push_back(std::move(*a));
        else if (unreadable)
            unreadable->push_back(f.filename().string());
    }
    return assets;
}

}  // namespace engine::Resources
