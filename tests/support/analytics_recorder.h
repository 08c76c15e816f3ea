#pragma once

#include "core/analytics/analytics.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace velkor::testing {

// An analytics outlet that keeps what reaches it, for tests of what the game reports.
struct AnalyticsRecorder : Velkor::IAnalyticsOutlet {
    std::vector<std::pair<std::string, std::vector<Velkor::AnalyticsParameter>>> events;
    std::map<std::string, std::string> properties;

    void LogEvent(const std::string& name, const std::vector<Velkor::AnalyticsParameter>& parameters) override {
        events.emplace_back(name, parameters);
    }
    void SetUserProperty(const std::string& name, const std::string& value) override { properties[name] = value; }
    void SetCurrentScreen(const std::string&, const std::string&) override {}
    void SetUserId(const std::string&) override {}
};

}  // namespace velkor::testing
