/*
 * Keeps settings as one JSON object in memory and writes the whole object out after a change. Open
 * fills it from disk, moving a damaged file aside first; getters fall back to the default when the
 * stored type does not fit; setters and deletions end in Save. The value held must stay a JSON
 * object, since the setters index it by key.
 */
#include "engine/io/preferences.h"

#include "engine/io/files.h"
#include "engine/log/log.h"
#include "engine/loop/app_local.h"
#include "engine/util/bounded_json.h"

#include <nlohmann/json.hpp>

namespace engine {

Preferences::Preferences() : values_(std::make_unique<nlohmann::json>(nlohmann::json::object())) {}
// Defined here, where nlohmann::json is complete; the header has just its forward declaration,
// which unique_ptr can't delete through.
Preferences::~Preferences() = default;

// Each application keeps the preferences of its own player.
Preferences& Preferences::Shared() {
    // This holds a slot number, not a store. Find makes the application's store on first use, and
    // the reference returned dies with that application.
    static const AppLocal<Preferences> perApplication;
    static Preferences outside;  // for code that runs with no application
    auto* shared = perApplication.Find();
    return shared ? *shared : outside;
}

void Preferences::Open(const std::filesystem::path& file) {
    file_ = file;
    openNotice_.clear();
    *values_ = nlohmann::json::object();
    RemoveStaleTemporaries(file);
    std::string why;
    // Starts out discarded so that a file too large to read falls into the same damage handling as
    // one that fails to parse.
    nlohmann::json parsed(nlohmann::json::value_t::discarded);
    std::error_code sizeError;
    if (const auto size = std::filesystem::file_size(file, sizeError); !sizeError && size > kMaxFileBytes) {
        why = "larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";  // not read at all
    } else {
        auto text = ReadFile(file);
        // A missing file ends here, with no notice; the first value set creates it.
        if (!text) return;
        parsed = ParseBoundedJson(*text, kMaxJsonDepth, &why);
    }
    if (parsed.is_discarded() || !parsed.is_object()) {
        // Earlier damaged copies are kept: the first free of FILE.corrupt, FILE.corrupt.1, ...
        std::filesystem::path kept = file.string() + ".corrupt";
        std::error_code ec;
        // With FILE.corrupt and FILE.corrupt.1 both taken, n = 2 gives FILE.corrupt.2, which is
        // free and ends the loop.
        for (int n = 1; std::filesystem::symlink_status(kept, ec).type() != std::filesystem::file_type::not_found && n < 1000; ++n)
            kept = file.string() + ".corrupt." + std::to_string(n);
        std::filesystem::rename(file, kept, ec);
        openNotice_ = ec ? file.string() + " is damaged (" + (why.empty() ? "not a JSON object" : why) + "); the settings start empty"
                         : file.string() + " was damaged (" + (why.empty() ? "not a JSON object" : why) + "): kept as " +
                               kept.string() + ", and the settings start empty";
        Log::Error("[Preferences:Open] {0}", openNotice_);
        return;
    }
    *values_ = std::move(parsed);
}

bool Preferences::HasKey(const std::string& key) const { return values_->contains(key); }

void Preferences::DeleteKey(const std::string& key) {
    // erase returns how many entries went, so deleting an absent key does not rewrite the file.
    if (values_->erase(key) > 0) Save();
}

void Preferences::DeleteAll() {
    *values_ = nlohmann::json::object();
    Save();
}

int Preferences::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_->find(key);
    return it != values_->end() && it->is_number_integer() ? it->get<int>() : defaultValue;
}

float Preferences::GetFloat(const std::string& key, float defaultValue) const {
    auto it = values_->find(key);
    // Integers are accepted too: a 3 stored by SetInt reads as 3.0f. GetInt is stricter and
    // answers its default for a stored 2.5.
    return it != values_->end() && it->is_number() ? it->get<float>() : defaultValue;
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_->find(key);
    return it != values_->end() && it->is_string() ? it->get<std::string>() : defaultValue;
}

void Preferences::SetInt(const std::string& key, int value) {
    (*values_)[key] = value;
    Save();
}

void Preferences::SetFloat(const std::string& key, float value) {
    (*values_)[key] = value;
    Save();
}

void Preferences::SetString(const std::string& key, const std::string& value) {
    (*values_)[key] = value;
    Save();
}

void Preferences::Save() {
    if (file_.empty()) return;  // an in-memory store (nothing opened)
    // A failed write is logged there and the value stays in memory, so the next write that
    // succeeds includes it.
    WriteFileAtomically(file_, values_->dump(2));
}

}  // namespace engine
