/*
 * Checks for updates at start-up without letting the network hold it up. A request and a slightly
 * longer timer both feed one completion source, and the start-up resumes on its result: a
 * response, or nothing when time runs out. Whatever can be read from the answer fills the two
 * remote versions, which are compared with LocalVersion to offer or demand an update; one left
 * empty makes its check say no.
 */
#include "core/update/update_manager.h"

#include "core/settings/settings_loader.h"
#include "core/util/application_info.h"
#include "engine/log/log.h"
#include "engine/task/scheduler.h"
#include "engine/util/bounded_json.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Velkor {
namespace {

// The worker's own time-out normally ends a request first; this only covers a request that hangs
// past it, and headless runs whose frames outpace the wall clock.
constexpr double kGuardGraceSeconds = 0.5;

using Outcome = engine::CompletionSource<std::optional<WebResponse>>;

// Both parameters are taken by value so the coroutine's frame keeps them alive while it waits.
engine::Task<void> ForwardAnswer(engine::Task<WebResponse> request, Outcome outcome) {
    outcome.SetResult(std::optional<WebResponse>(co_await request));
}

engine::Task<void> GiveUpAfter(double seconds, Outcome outcome) {
    co_await engine::WaitForSecondsRealtime{seconds};
    // An empty result marks silence, as distinct from a response whose `ok` is false.
    outcome.SetResult(std::nullopt);
}

// A JSON number such as 1.4 counts as missing. The string check has to come first because get_ref
// throws on another type.
std::optional<Version> ReadVersionMember(const nlohmann::json& platform, const char* name) {
    auto it = platform.find(name);
    if (it == platform.end() || !it->is_string()) return std::nullopt;
    return Version::Parse(it->get_ref<const std::string&>());
}

}  // namespace

RemoteVersions ReadVersionsAnswer(std::string_view body, std::string_view platform) {
    RemoteVersions versions;
    const auto json = engine::ParseBoundedJson(body);
    if (!json.is_object()) return versions;
    auto it = json.find(platform);
    if (it == json.end() || !it->is_object()) return versions;
    versions.current = ReadVersionMember(*it, "current");
    if (!versions.current) return versions;
    versions.minimum = ReadVersionMember(*it, "minimum");
    return versions;
}

const std::string& UpdateManager::SERVER_URL() const {
    static const std::string none;
    return settings ? settings->SERVER_URL : none;
}

std::string UpdateManager::VersionsAddress() const {
    std::string base = SERVER_URL();
    if (!base.empty() && base.back() == '/') base.pop_back();
    return base + REQUEST;
}

engine::Task<bool> UpdateManager::OnInitializeAsync() {
    if (auto local = Version::Parse(ApplicationVersion())) {
        LocalVersion = *local;
    } else {
        // LocalVersion keeps its value here, 0.0 by default, so an announced 1.4.0 would count as
        // an update.
        engine::Log::Error("[UpdateManager:OnInitializeAsync] the build's version {0} is not a version.",
                           ApplicationVersion());
    }
    // Cleared up front so a repeated initialisation that gets no answer can't keep an earlier one.
    RemoteCurrentVersion.reset();
    RemoteMinimumVersion.reset();

    if (!settings) settings = ResourceSettingsLoader<UpdateManagerSettings>().LoadOrDefault();
    if (SERVER_URL().empty()) {
        engine::Log::Warning("[UpdateManager:OnInitializeAsync] no version service is configured.");
        co_return true;
    }

    // A zero or negative setting still allows 0.1 s; the default of 5 s puts the guard at 5.5 s.
    const double timeout = std::max(0.1, static_cast<double>(settings->requestTimeoutSeconds));
    web_ = std::make_unique<WebClient>();
    Outcome outcome;
    ForwardAnswer(web_->GetAsync(VersionsAddress(), WebRequestOptions{timeout}), outcome);
    // Not owned by this manager: the start-up resumes inside this wait, and whatever it creates
    // there must not become this manager's. A manager gone by then is caught below.
    GiveUpAfter(timeout + kGuardGraceSeconds, outcome);

    engine::Ref<UpdateManager> self(this);
    const std::optional<WebResponse> answer = co_await outcome.GetTask();
    // Must come before any member is touched, since this object may have been destroyed during the
    // wait.
    if (!self) co_return false;

    if (!answer) {
        engine::Log::Warning("[UpdateManager:OnInitializeAsync] no answer from the version service within {0} s.",
                             timeout);
    } else if (!answer->ok) {
        engine::Log::Warning("[UpdateManager:OnInitializeAsync] version check failed: {0}", answer->error);
    } else {
        // A 404 also lands here, since `ok` only means that a response arrived. If its body holds
        // no versions, both stay empty and the status is logged.
        const RemoteVersions remote = ReadVersionsAnswer(answer->body, GetPlatform());
        RemoteCurrentVersion = remote.current;
        RemoteMinimumVersion = remote.minimum;
        if (!remote.minimum)
            engine::Log::Warning(
                "[UpdateManager:OnInitializeAsync] the version service's answer (status {0}) "
                "was not fully readable.",
                answer->status);
    }
    co_return true;
}

}  // namespace Velkor
