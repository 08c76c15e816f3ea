#pragma once

#include "core/analytics/analytics.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

namespace Velkor {

// Both analytics outlets on this device, writing one JSON line per report to one file
// ("analytics.jsonl" in the data directory). An event reaches both outlets one after the other;
// the two halves share one line, the attribution half under "attribution", so each event that was
// sent stands once in the file.
class JsonlAnalyticsLog : public IAnalyticsOutlet, public IAttributionOutlet {
public:
    // Throws std::runtime_error when the file can't be opened for appending.
    explicit JsonlAnalyticsLog(const std::filesystem::path& file);
    ~JsonlAnalyticsLog() override;
    JsonlAnalyticsLog(const JsonlAnalyticsLog&) = delete;
    JsonlAnalyticsLog& operator=(const JsonlAnalyticsLog&) = delete;

    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void SetCurrentScreen(const std::string& screenName, const std::string& screenClass) override;
    void SetUserId(const std::string& uid) override;
    void TrackEvent(const std::string& name, const std::vector<std::pair<std::string, AnalyticsValue>>& parameters) override;
    void SetCustomUserId(const std::string& uid) override;

    // Writes an event still waiting for its attribution half.
    void Flush();
    const std::filesystem::path& file() const { return file_; }

    // Installs a log over `file` as both of the game's analytics outlets.
    static std::shared_ptr<JsonlAnalyticsLog> Install(const std::filesystem::path& file);

private:
    void Write(const nlohmann::json& line);

    std::filesystem::path file_;
    std::FILE* out_ = nullptr;
    std::optional<nlohmann::json> pendingEvent_;
};

}  // namespace Velkor
