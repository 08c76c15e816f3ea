/*
 * Passes events, user ids, screen names and user properties on to two optional outlets, one for
 * analytics and one for attribution. Reports run inside Guarded, so a std::exception thrown on the
 * way is logged and does not reach the caller. Events have their name checked first and then go
 * through Send, which gives each outlet the parameters in its own form. The outlets belong to the
 * current application, so SetOutlets has to run in the same application as the reports meant for
 * them. An outlet that is not set is skipped.
 */
#include "core/analytics/analytics.h"

#include "core/util/string_extensions.h"
#include "engine/io/preferences.h"
#include "engine/log/log.h"
#include "engine/loop/app_local.h"
#include "engine/util/utf8.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Velkor {
namespace {

struct Outlets {
    std::shared_ptr<IAnalyticsOutlet> analytics;
    std::shared_ptr<IAttributionOutlet> attribution;
};

// Each application reports to its own outlets.
Outlets& Current() {
    // Both objects are static, so the returned reference stays valid after the call, and
    // SetOutlets can assign through it.
    static const engine::AppLocal<Outlets> perApplication;
    static Outlets outside;  // for code that runs with no application
    auto* outlets = perApplication.Find();
    return outlets ? *outlets : outside;
}

// The length is counted over UTF-8 text and not in bytes. A name of exactly the maximum passes and
// one longer throws, which is why the message prints the maximum plus one. Callers run it inside
// Guarded, so a name that is too long costs the event and leaves an error in the log.
void CheckName(const std::string& eventName) {
    if (engine::CountUtf8(eventName) > static_cast<std::size_t>(Analytics::MAX_EVENT_NAME_LENGTH))
        throw std::invalid_argument(
            fmt::format("eventName:{0} should be less then {1}", eventName, Analytics::MAX_EVENT_NAME_LENGTH + 1));
}

// Runs one report; any error is logged and swallowed.
template <typename F>
void Guarded(F&& report) {
    try {
        report();
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
    }
}

void Send(const std::string& eventName, const std::vector<AnalyticsParameter>& typed,
          const std::vector<std::pair<std::string, AnalyticsValue>>& loose) {
    auto& o = Current();
    // Analytics comes first. An exception from it leaves Send at once, so attribution does not get
    // that event.
    if (o.analytics) o.analytics->LogEvent(eventName, typed);
    if (o.attribution) o.attribution->TrackEvent(eventName, loose);
}

// Takes the value twice: typed is in the form the analytics outlet wants, and value keeps the
// caller's own type for attribution. An int 5 arrives as a 64-bit 5 in the first and as an int in
// the second.
template <typename V>
void LogOne(const std::string& eventName, const std::string& parameterName, V value, AnalyticsParameter typed) {
    Guarded([&] {
        CheckName(eventName);
        Send(eventName, {std::move(typed)}, {{parameterName, AnalyticsValue(value)}});
    });
}

// Properties go to the analytics outlet only; attribution is not told of them.
void SetProperty(const std::string& name, const std::string& value) {
    Guarded([&] {
        if (auto& a = Current().analytics) a->SetUserProperty(name, value);
    });
}

}  // namespace

void Analytics::SetOutlets(std::shared_ptr<IAnalyticsOutlet> analytics, std::shared_ptr<IAttributionOutlet> attribution) {
    // Replaces both outlets together, so a null argument switches that outlet off even if it was
    // set before.
    Current() = Outlets{std::move(analytics), std::move(attribution)};
}

void Analytics::SetUserId(const std::string& uid) {
    Guarded([&] {
        auto& o = Current();
        if (o.analytics) o.analytics->SetUserId(uid);
        if (o.attribution) o.attribution->SetCustomUserId(uid);
    });
}

void Analytics::SetCurrentScreen(const std::string& screenName, const std::string& screenClass) {
    Guarded([&] {
        if (auto& a = Current().analytics) a->SetCurrentScreen(screenName, screenClass);
    });
}

void Analytics::SetUserProperty(const std::string& propertyName, const std::string& value) { SetProperty(propertyName, value); }
void Analytics::SetUserProperty(const std::string& propertyName, double value) {
    // The format gives the shortest text that reads back as the same number: 0.1 becomes "0.1",
    // where std::to_string would give "0.100000".
    SetProperty(propertyName, fmt::format("{}", value));
}
void Analytics::SetUserProperty(const std::string& propertyName, int value) {
    SetProperty(propertyName, std::to_string(value));
}
void Analytics::SetUserProperty(const std::string& propertyName, std::int64_t value) {
    SetProperty(propertyName, std::to_string(value));
}

void Analytics::LogEvent(const std::string& eventName) {
    Guarded([&] {
        CheckName(eventName);
        Send(eventName, {}, {});
    });
}

void Analytics::LogEvent(const std::string& eventName, const std::string& parameterName, const std::string& value) {
    LogOne(eventName, parameterName, value, {parameterName, value});
}
void Analytics::LogEvent(const std::string& eventName, const std::string& parameterName, const char* value) {
    // The text must not be null: the string is built here, before Guarded is entered.
    LogEvent(eventName, parameterName, std::string(value));
}
void Analytics::LogEvent(const std::string& eventName, const std::string& parameterName, double value) {
    LogOne(eventName, parameterName, value, {parameterName, value});
}
void Analytics::LogEvent(const std::string& eventName, const std::string& parameterName, int value) {
    LogOne(eventName, parameterName, value, {parameterName, static_cast<std::int64_t>(value)});
}
void Analytics::LogEvent(const std::string& eventName, const std::string& parameterName, std::int64_t value) {
    LogOne(eventName, parameterName, value, {parameterName, value});
}

void Analytics::LogEvent(const std::string& eventName, const std::map<std::string, AnalyticsValue>& parameters) {
    Guarded([&] {
        CheckName(eventName);
        std::vector<AnalyticsParameter> typed;
        std::vector<std::pair<std::string, AnalyticsValue>> loose;
        // Builds both parameter lists in step, in the map's name order. The typed list widens int
        // to 64 bits and float to double, while the loose list keeps each value as given. A value
        // of another type throws before Send, so neither outlet receives part of the event.
        for (const auto& [name, value] : parameters) {
            if (auto* s = std::get_if<std::string>(&value)) typed.push_back({name, *s});
            else if (auto* i = std::get_if<int>(&value)) typed.push_back({name, static_cast<std::int64_t>(*i)});
            else if (auto* l = std::get_if<std::int64_t>(&value)) typed.push_back({name, *l});
            else if (auto* f = std::get_if<float>(&value)) typed.push_back({name, static_cast<double>(*f)});
            else if (auto* d = std::get_if<double>(&value)) typed.push_back({name, *d});
            else throw std::invalid_argument("You must be used only string, long, double types.");
            loose.emplace_back(name, value);
        }
        Send(eventName, typed, loose);
    });
}

// Reports an event once for as long as the preferences keep its mark. The event name itself is the
// key, so any non-empty preference stored under that name counts as already reported.
void Analytics::LogFunnel(const std::string& eventName) {
    Guarded([&] {
        CheckName(eventName);
        auto& prefs = engine::Preferences::Shared();
        if (!prefs.GetString(eventName).empty()) return;
        // The mark is set before sending, so a failure in Send does not lead to a second report.
        // The name check comes earlier still, so a name that is too long leaves no mark.
        prefs.SetString(eventName, "true");
        Send(eventName, {}, {});
    });
}

}  // namespace Velkor
