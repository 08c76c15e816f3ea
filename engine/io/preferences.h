#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// Stored preferences: integers, floats and strings by key, kept in one JSON file that is rewritten
// atomically on every change, so nothing set is lost to a crash.
class Preferences {
public:
    // A preferences file past this is damage, not settings (a few keys take a few hundred bytes).
    static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{16} << 20;

    Preferences();
    ~Preferences();

    // Points the store at a file and loads it. A missing file is an empty store; an unreadable,
    // corrupt, too large or too deeply nested one is logged, kept aside as "<file>.corrupt" (or the first free
    // "<file>.corrupt.N", so earlier ones stay) and replaced by an empty store.
    void Open(const std::filesystem::path& file);
    const std::filesystem::path& file() const { return file_; }
    // What the last Open had to do to a damaged file, in one line for a person; empty if nothing.
    const std::string& openNotice() const { return openNotice_; }

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);

    // The running application's store.
    static Preferences& Shared();

private:
    void Save();

    std::filesystem::path file_;
    std::string openNotice_;
    std::unique_ptr<nlohmann::json> values_;
};

}  // namespace engine
