#include "engine/log/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace engine {
namespace {

// Read without the lock first: a line nobody captures and nobody wants costs no lock.
std::atomic<LogCapture*>& ActiveCapture() {
    static std::atomic<LogCapture*> capture = nullptr;
    return capture;
}

std::shared_ptr<spdlog::logger>& Logger() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = spdlog::stderr_color_mt("velkor");
        l->set_pattern("%^%l%$ %v");
        l->set_level(spdlog::level::info);
        return l;
    }();
    return logger;
}

// Rooms step on threads of their own and may log at once: a capture's lines take one at a time.
std::mutex& CaptureMutex() {
    static std::mutex mutex;
    return mutex;
}

LogLevel& MinimumLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}

}  // namespace

void Log::SetMinimumLevel(LogLevel level) { MinimumLevel() = level; }

void Log::Write(LogLevel level, std::string_view text) {
    if (ActiveCapture().load()) {
        std::lock_guard lock(CaptureMutex());
        for (LogCapture* c = ActiveCapture().load(); c; c = c->previous_) c->lines_.push_back({level, std::string(text)});
        if (ActiveCapture().load()) return;  // captured lines stay out of the test output
    }
    if (level < MinimumLevel()) return;
    switch (level) {
        case LogLevel::Info: Logger()->info(text); break;
        case LogLevel::Warning: Logger()->warn(text); break;
        case LogLevel::Error: Logger()->error(text); break;
        case LogLevel::Off: break;
    }
}

LogCapture::LogCapture() {
    std::lock_guard lock(CaptureMutex());
    previous_ = ActiveCapture().load();
    ActiveCapture() = this;
}
LogCapture::~LogCapture() {
    std::lock_guard lock(CaptureMutex());
    ActiveCapture() = previous_;
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (auto& line : lines_)
        if (line.level == level && line.text.find(text) != std::string::npos) return true;
    return false;
}

// Counts lines, not occurrences: a line holding the text twice adds one.
std::size_t LogCapture::Count(std::string_view text) const {
    std::size_t n = 0;
    for (auto& line : lines_)
        if (line.text.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace engine
