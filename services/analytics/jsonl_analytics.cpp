/*
 * Appends analytics reports to a file, one JSON object per line. LogEvent holds its line in
 * pendingEvent_ until TrackEvent brings the other half under the same name. Every other report
 * flushes the held event first, so lines keep the order of the calls; Flush or the destructor
 * writes one that is never joined.
 */
#include "services/analytics/jsonl_analytics.h"

#include "core/time/date_string.h"
#include "core/time/date_time.h"
#include "engine/log/log.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace Velkor {
namespace {

nlohmann::json Line(const char* kind) { return {{"at", ToISOString(DateTime::UtcNow())}, {"kind", kind}}; }

}  // namespace

JsonlAnalyticsLog::JsonlAnalyticsLog(const std::filesystem::path& file) : file_(file) {
    out_ = std::fopen(file.c_str(), "a");
    if (!out_) throw std::runtime_error("can't open " + file.string() + ": " + std::strerror(errno));
}

JsonlAnalyticsLog::~JsonlAnalyticsLog() {
    // An exception leaving a destructor would end the program, so a failed last write is only
    // logged.
    try {
        Flush();
    } catch (const std::exception& e) {
        engine::Log::Error("[JsonlAnalyticsLog:Flush] {0}", e.what());
    }
    if (out_) std::fclose(out_);
}

std::shared_ptr<JsonlAnalyticsLog> JsonlAnalyticsLog::Install(const std::filesystem::path& file) {
    auto log = std::make_shared<JsonlAnalyticsLog>(file);
    // One object takes both roles; with two, the halves of an event would not meet in
    // pendingEvent_.
    Analytics::SetOutlets(log, log);
    return log;
}

void JsonlAnalyticsLog::Write(const nlohmann::json& line) {
    const std::string text = line.dump();
    if (std::fputs(text.c_str(), out_) < 0 || std::fputc('\n', out_) < 0 || std::fflush(out_) != 0)
        throw std::runtime_error("can't write " + file_.string() + ": " + std::strerror(errno));
}

void JsonlAnalyticsLog::Flush() {
    if (!pendingEvent_) return;
    auto line = std::move(*pendingEvent_);
    // Cleared before writing: if Write throws, the next Flush does not try this event again.
    pendingEvent_.reset();
    Write(line);
}

void JsonlAnalyticsLog::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    Flush();
    auto line = Line("event");
    line["name"] = name;
    auto& params = line["parameters"] = nlohmann::json::object();
    // Parameters become object keys, so a repeated name keeps its last value.
    for (const auto& p : parameters) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    pendingEvent_ = std::move(line);
}

void JsonlAnalyticsLog::TrackEvent(const std::string& name,
                                   const std::vector<std::pair<std::string, AnalyticsValue>>& parameters) {
    auto list = nlohmann::json::array();
    // Pairs in an array keep order and repeats: level 3, then level 4, gives
    // [["level",3],["level",4]].
    for (const auto& [key, value] : parameters) std::visit([&list, &key = key](const auto& v) { list.push_back({key, v}); }, value);
    // Only the name is compared. The joined line keeps the time LogEvent gave it.
    if (pendingEvent_ && (*pendingEvent_)["name"] == name) {
        (*pendingEvent_)["attribution"] = {{"parameters", std::move(list)}};
        Flush();
        return;
    }
    Flush();
    auto line = Line("event");
    line["name"] = name;
    line["attribution"] = {{"parameters", std::move(list)}};
    Write(line);
}

void JsonlAnalyticsLog::SetUserProperty(const std::string& name, const std::string& value) {
    Flush();
    auto line = Line("user_property");
    line["name"] = name;
    line["value"] = value;
    Write(line);
}

void JsonlAnalyticsLog::SetCurrentScreen(const std::string& screenName, const std::string& screenClass) {
    Flush();
    auto line = Line("screen");
    line["name"] = screenName;
    line["class"] = screenClass;
    Write(line);
}

void JsonlAnalyticsLog::SetUserId(const std::string& uid) {
    Flush();
    auto line = Line("user_id");
    line["value"] = uid;
    Write(line);
}

void JsonlAnalyticsLog::SetCustomUserId(const std::string& uid) {
    Flush();
    auto line = Line("user_id");
    line["value"] = uid;
    // Tells this line from the one SetUserId writes, which has the same kind; the two are not
    // joined.
    line["attribution"] = true;
    Write(line);
}

}  // namespace Velkor
