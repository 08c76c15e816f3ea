#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace velkor::testing {

// The lines of a data directory's analytics log, in order.
inline std::vector<nlohmann::json> AnalyticsLines(const std::filesystem::path& dataDir) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(dataDir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object()) lines.push_back(std::move(j));
    }
    return lines;
}

// The tutorial's events in the log: its funnel steps and its skip.
inline std::vector<std::string> TutorialEvents(const std::filesystem::path& dataDir) {
    std::vector<std::string> names;
    for (const auto& j : AnalyticsLines(dataDir)) {
        if (j.value("kind", "") != "event") continue;
        const std::string name = j.value("name", "");
        if (name.rfind("funnel_tutorial_", 0) == 0 || name == "event_tutorial_skip") names.push_back(name);
    }
    return names;
}

}  // namespace velkor::testing
