#pragma once

#include "engine/input/input_event.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A session's device input by frame, with each frame's length: fed back into a fixed-step loop it
// plays the same game again, which makes a bug report reproducible and a whole game testable.
struct InputRecording {
    struct Frame {
        float deltaTime = 0.0f;  // seconds
        std::vector<InputEvent> events;
    };
    std::map<std::string, std::string> meta;  // what the game needs to start the same way
    std::vector<Frame> frames;
};

// Writes a recording as it happens: one JSON line of meta, then one line a frame. Lines go out in
// batches, and a program that dies leaves every frame up to the last batch readable.
class InputRecorder {
public:
    // Null, with `error` said, when the file can't be made (an existing file is not overwritten).
    static std::unique_ptr<InputRecorder> Create(const std::filesystem::path& path,
                                                 const std::map<std::string, std::string>& meta, std::string& error);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    void AddFrame(float deltaTime, const std::vector<InputEvent>& events);
    // Writes what is buffered; false once a write failed.
    bool Flush();

private:
    InputRecorder() = default;
    std::FILE* file_ = nullptr;
    std::string pending_;
    int pendingFrames_ = 0;
    bool failed_ = false;
};

// The largest recording read: hours of play, far below what would exhaust memory.
inline constexpr std::uintmax_t kMaxRecordingBytes = std::uintmax_t{256} << 20;

// Reads a recording, which must be a regular file; a last line cut short (the recorder died
// mid-write) ends it quietly. Anything else malformed gives none, with `error` naming the line.
std::optional<InputRecording> ReadInputRecording(const std::filesystem::path& path, std::string& error);

// The JSON form of one event, shared by the recorder and the reader.
std::string InputEventToJson(const InputEvent& e);
std::optional<InputEvent> InputEventFromJson(const std::string& text);

}  // namespace engine
