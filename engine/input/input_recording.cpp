/*
 * Saves input to a text file of JSON lines and reads it back. InputRecorder turns each frame into
 * one line with ToJson and gathers lines in pending_, which Flush writes out in batches.
 * ReadInputRecording takes the file line by line, first meta and then frames, and rebuilds the
 * events with FromJson. ToJson and FromJson must agree on the short field names and on the enums'
 * numeric values.
 */
#include "engine/input/input_recording.h"

#include "engine/util/bounded_json.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace engine {
namespace {

constexpr int kFramesPerBatch = 60;  // about a second of play between writes

// Writes only the fields that mean something for the event's type; FromJson gives the rest their
// defaults. Enums go out as numbers, so reordering or inserting enumerators changes what existing
// recordings mean.
nlohmann::json ToJson(const InputEvent& e) {
    nlohmann::json j = {{"t", static_cast<int>(e.type)}};
    switch (e.type) {
        case InputEvent::Type::KeyDown:
        case InputEvent::Type::KeyUp:
            j["k"] = static_cast<int>(e.key);
            j["raw"] = e.rawKey;
            // Left out when false, which is what the reader assumes.
            if (e.repeat) j["rep"] = true;
            break;
        case InputEvent::Type::TextInput: j["text"] = e.text; break;
        case InputEvent::Type::MouseDown:
        case InputEvent::Type::MouseUp:
            j["b"] = static_cast<int>(e.mouseButton);
            j["p"] = {e.position.x, e.position.y};
            break;
        case InputEvent::Type::MouseMove:
        case InputEvent::Type::MouseWheel:
            j["p"] = {e.position.x, e.position.y};
            j["d"] = {e.delta.x, e.delta.y};
            break;
        case InputEvent::Type::TouchDown:
        case InputEvent::Type::TouchMove:
        case InputEvent::Type::TouchUp:
            j["f"] = e.finger;
            j["p"] = {e.position.x, e.position.y};
            j["d"] = {e.delta.x, e.delta.y};
            break;
        case InputEvent::Type::PadButtonDown:
        case InputEvent::Type::PadButtonUp:
            j["pad"] = e.pad;
            j["pb"] = static_cast<int>(e.padButton);
            break;
        case InputEvent::Type::PadAxisMoved:
            j["pad"] = e.pad;
            j["ax"] = static_cast<int>(e.padAxis);
            j["v"] = e.value;
            break;
        case InputEvent::Type::PadAdded:
        case InputEvent::Type::PadRemoved: j["pad"] = e.pad; break;
        case InputEvent::Type::WindowResized:
        case InputEvent::Type::FocusLost:
        case InputEvent::Type::Quit: break;
    }
    return j;
}

// Reads an enum stored as a number. A missing field passes and leaves out as it was, while a
// number outside 0 to last returns false. With MouseButton::Other as last, 3 is accepted and 4
// refused. A string in its place throws, which FromJson's callers catch.
template <typename E>
bool ReadEnum(const nlohmann::json& j, const char* name, E last, E& out) {
    if (!j.contains(name)) return true;
    const int v = j.at(name).get<int>();
    if (v < 0 || v > static_cast<int>(last)) return false;
    out = static_cast<E>(v);
    return true;
}

// A missing pair reads as zero. The at calls throw on a value that is no array or has fewer than
// two entries.
glm::vec2 ReadVec(const nlohmann::json& j, const char* name) {
    if (!j.contains(name)) return glm::vec2(0.0f);
    const auto& a = j.at(name);
    return {a.at(0).get<float>(), a.at(1).get<float>()};
}

// Gives nullopt for a bad shape or an enum out of range, but lets JSON exceptions out for a field
// of the wrong type, so callers need a try around it.
std::optional<InputEvent> FromJson(const nlohmann::json& j) {
    if (!j.is_object() || !j.contains("t")) return std::nullopt;
    InputEvent e;
    // Each call names the last enumerator of its enum. One added after it must be named here
    // instead, or recordings that use it won't read.
    if (!ReadEnum(j, "t", InputEvent::Type::Quit, e.type) || !ReadEnum(j, "k", Key::Backquote, e.key) ||
        !ReadEnum(j, "b", MouseButton::Other, e.mouseButton) || !ReadEnum(j, "pb", PadButton::DpadRight, e.padButton) ||
        !ReadEnum(j, "ax", PadAxis::RightTrigger, e.padAxis))
        return std::nullopt;
    e.rawKey = j.value("raw", 0);
    e.repeat = j.value("rep", false);
    e.text = j.value("text", std::string());
    e.position = ReadVec(j, "p");
    e.delta = ReadVec(j, "d");
    e.finger = j.value("f", std::int64_t{0});
    e.pad = j.value("pad", -1);
    e.value = j.value("v", 0.0f);
    return e;
}

}  // namespace

std::string InputEventToJson(const InputEvent& e) { return ToJson(e).dump(); }

std::optional<InputEvent> InputEventFromJson(const std::string& text) {
    const auto j = ParseBoundedJson(text);
    try {
        // A discarded parse result is not an object, so FromJson answers nullopt for it as well.
        return FromJson(j);
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

std::unique_ptr<InputRecorder> InputRecorder::Create(const std::filesystem::path& path,
                                                     const std::map<std::string, std::string>& meta, std::string& error) {
    // A new file only, never through a link: a recording must not clobber what is there.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "can't create the input recording " + path.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    std::unique_ptr<InputRecorder> r(new InputRecorder());
    // From here the stream owns the descriptor and fclose closes it. If fdopen fails the
    // descriptor is still ours to close.
    r->file_ = ::fdopen(fd, "w");
    if (!r->file_) {
        ::close(fd);
        error = "can't write the input recording " + path.string();
        return nullptr;
    }
    // The meta line is flushed at once rather than with the first batch, so it is written ahead of
    // any frame.
    r->pending_ = nlohmann::json({{"meta", meta}}).dump() + "\n";
    r->Flush();
    return r;
}

// Writes out the last partial batch, up to 59 frames, before closing. With no file open both steps
// do nothing.
InputRecorder::~InputRecorder() {
    Flush();
    if (file_) std::fclose(file_);
}

// Call it for frames without input too: their lengths are part of the replay. Such a frame has no
// "e" field, which the reader takes as no events.
void InputRecorder::AddFrame(float deltaTime, const std::vector<InputEvent>& events) {
    nlohmann::json frame = {{"dt", deltaTime}};
    if (!events.empty()) {
        auto& list = frame["e"] = nlohmann::json::array();
        for (const auto& e : events) list.push_back(ToJson(e));
    }
    pending_ += frame.dump();
    pending_ += '\n';
    if (++pendingFrames_ >= kFramesPerBatch) Flush();
}

bool InputRecorder::Flush() {
    if (failed_ || !file_) return false;
    if (!pending_.empty()) {
        // fflush passes the lines from stdio's buffer to the system, so they outlive a crash of
        // this process. A short write or failed flush sets failed_ for good, so no later frames
        // are written after a gap.
        failed_ = std::fwrite(pending_.data(), 1, pending_.size(), file_) != pending_.size() || std::fflush(file_) != 0;
        pending_.clear();
    }
    pendingFrames_ = 0;
    return !failed_;
}

std::optional<InputRecording> ReadInputRecording(const std::filesystem::path& path, std::string& error) {
    // Checked before opening: a pipe would block the open, a device or a directory read for ever.
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || status.type() == std::filesystem::file_type::not_found) {
        error = "can't read the input recording " + path.string() + ": it does not exist";
        return std::nullopt;
    }
    if (status.type() != std::filesystem::file_type::regular) {
        error = path.string() + " is not a regular file";
        return std::nullopt;
    }
    if (const auto size = std::filesystem::file_size(path, ec); !ec && size > kMaxRecordingBytes) {
        error = path.string() + " is larger than a recording may be (" + std::to_string(kMaxRecordingBytes >> 20) + " MiB)";
        return std::nullopt;
    }
    std::ifstream in(path);
    if (!in) {
        error = "can't read the input recording " + path.string();
        return std::nullopt;
    }
    InputRecording rec;
    std::string line;
    int number = 0;
    bool sawMeta = false;
    while (std::getline(in, line)) {
        ++number;
        // Peeking finds the end of the file whether or not the last line closes with a newline.
        const bool last = in.peek() == std::char_traits<char>::eof();
        const auto j = ParseBoundedJson(line);
        // Fills in error with the path and the current line, and returns nullopt so that callers
        // can return its result directly.
        auto bad = [&](const std::string& why) {
            error = path.string() + " line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        if (j.is_discarded()) {
            if (last && sawMeta && !in.bad() && line.size() > 0 && line.back() != '}') break;  // cut short: ends it
            return bad("not JSON");
        }
        try {
            if (!sawMeta) {
                // contains is false for anything but an object, so a first line such as [] is
                // refused here too. Below, a meta value that isn't a string throws and is reported
                // with this line's number.
                if (!j.contains("meta") || !j["meta"].is_object()) return bad("the first line must hold \"meta\"");
                for (const auto& [k, v] : j["meta"].items()) rec.meta[k] = v.get<std::string>();
                sawMeta = true;
                continue;
            }
            InputRecording::Frame f;
            f.deltaTime = j.at("dt").get<float>();
            // Negating the whole range also refuses NaN, which fails both comparisons. A length of
            // 0 passes and 10 does not.
            if (!(f.deltaTime >= 0.0f && f.deltaTime < 10.0f)) return bad("a frame's length is out of range");
            if (j.contains("e"))
                for (const auto& ej : j.at("e")) {
                    auto e = FromJson(ej);
                    // One unreadable event refuses the whole recording, since a replay without it
                    // could play out differently.
                    if (!e) return bad("an event does not read");
                    f.events.push_back(std::move(*e));
                }
            rec.frames.push_back(std::move(f));
        } catch (const nlohmann::json::exception& e) {
            return bad(e.what());
        }
    }
    // A first line either sets sawMeta or returns through bad, so this is reached only when no
    // line could be read.
    if (!sawMeta) {
        error = path.string() + " is empty";
        return std::nullopt;
    }
    return rec;
}

}  // namespace engine
