#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace Velkor {

// A value as callers hand it over; only strings and numbers can be sent.
using AnalyticsValue = std::variant<std::string, int, std::int64_t, float, double, bool>;

// A parameter as the analytics service takes it: a string, an integer or a floating number.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, std::int64_t, double> value;
};

// The analytics service: events with typed parameters, user properties, current screen, user id.
class IAnalyticsOutlet {
public:
    virtual ~IAnalyticsOutlet() = default;
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    virtual void SetCurrentScreen(const std::string& screenName, const std::string& screenClass) = 0;
    virtual void SetUserId(const std::string& uid) = 0;
};

// The attribution service: events with a loose parameter list, and a custom user id.
class IAttributionOutlet {
public:
    virtual ~IAttributionOutlet() = default;
    virtual void TrackEvent(const std::string& name,
                            const std::vector<std::pair<std::string, AnalyticsValue>>& parameters) = 0;
    virtual void SetCustomUserId(const std::string& uid) = 0;
};

// How the game reports usage. Nothing here ever raises: a failure is logged and the game goes on.
class Analytics {
public:
    static constexpr int MAX_EVENT_NAME_LENGTH = 40;

    // Where reports go; with no outlets they are dropped (funnel markers are still stored).
    static void SetOutlets(std::shared_ptr<IAnalyticsOutlet> analytics, std::shared_ptr<IAttributionOutlet> attribution);

    static void SetUserId(const std::string& uid);
    static void SetCurrentScreen(const std::string& screenName, const std::string& screenClass = "");
    static void SetUserProperty(const std::string& propertyName, const std::string& value);
    static void SetUserProperty(const std::string& propertyName, double value);
    static void SetUserProperty(const std::string& propertyName, int value);
    static void SetUserProperty(const std::string& propertyName, std::int64_t value);

    static void LogEvent(const std::string& eventName);
    static void LogEvent(const std::string& eventName, const std::string& parameterName, const std::string& value);
    static void LogEvent(const std::string& eventName, const std::string& parameterName, const char* value);
    static void LogEvent(const std::string& eventName, const std::string& parameterName, double value);
    static void LogEvent(const std::string& eventName, const std::string& parameterName, int value);
    static void LogEvent(const std::string& eventName, const std::string& parameterName, std::int64_t value);
    static void LogEvent(const std::string& eventName, const std::map<std::string, AnalyticsValue>& parameters);

    // Sent at most once per installation: a stored preference named after the step remembers it.
    static void LogFunnel(const std::string& eventName);
};

}  // namespace Velkor
