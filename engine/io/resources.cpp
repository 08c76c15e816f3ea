#include "engine/io/resources.h"

#include "engine/io/files.h"
#include "engine/log/log.h"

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
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n > 0) {
        const fs::path exeDir = fs::path(std::string(buf.data(), static_cast<std::size_t>(n))).parent_path();
        for (const fs::path& candidate : {exeDir / "settings", exeDir / "../share/velkor/settings"})
            if (fs::is_directory(candidate)) return fs::weakly_canonical(candidate);
    }
    return fs::current_path() / "settings";
}

fs::path& RootRef() {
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
    for (const auto& part : p)
        if (part == ".." || part.is_absolute() || part == "/") return std::nullopt;
    return RootRef() / p;
}

std::optional<Asset> LoadFile(const fs::path& file) {
    auto text = ReadFile(file);
    if (!text) return std::nullopt;
    auto json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded()) {
        Log::Error("[Resources:Load] {0} is not valid JSON.", file.string());
        return std::nullopt;
    }
    return Asset{file.stem().string(), std::make_shared<const nlohmann::json>(std::move(json))};
}

}  // namespace

void SetRoot(const fs::path& root) { RootRef() = root; }
const fs::path& Root() { return RootRef(); }

std::optional<Asset> Load(const std::string& path) {
    auto resolved = Resolve(path);
    if (!resolved) return std::nullopt;
    return LoadFile(resolved->string() + ".json");
}

std::vector<Asset> LoadAll(const std::string& path) {
    std::vector<Asset> assets;
    auto resolved = Resolve(path);
    std::error_code ec;
    if (!resolved || !fs::is_directory(*resolved, ec)) return assets;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(*resolved, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files)
        if (auto a = LoadFile(f)) assets.push_back(std::move(*a));
    return assets;
}

}  // namespace engine::Resources
