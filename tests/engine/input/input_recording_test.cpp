/*
 * Checks that recorded input can be written to a file and read back unchanged, and that damaged or
 * misplaced files are handled. The recorder writes a first line of metadata and then a line for
 * each frame, holding its length and its events. The reader returns these as a metadata map and a
 * list of frames, or an error that says what was wrong. The recorder must be destroyed before its
 * file is read, so the round trip keeps it in an inner scope.
 */
#include "engine/input/input_recording.h"

#include "engine/io/files.h"
#include "tests/support/test_app.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using engine::InputEvent;
using Type = engine::InputEvent::Type;

// Builds sample events whose filled fields depend on their type. Each starts from a default
// InputEvent, so a field left alone must come back as its default too.
std::vector<InputEvent> EveryKind() {
    std::vector<InputEvent> out;
    auto add = [&](Type t, auto&& fill) {
        InputEvent e;
        e.type = t;
        fill(e);
        out.push_back(e);
    };
    add(Type::KeyDown, [](InputEvent& e) { e.key = engine::Key::W, e.rawKey = 119, e.repeat = true; });
    add(Type::KeyUp, [](InputEvent& e) { e.key = engine::Key::Other, e.rawKey = 122; });
    // Text outside ASCII shows that multi-byte UTF-8 survives the file.
    add(Type::TextInput, [](InputEvent& e) { e.text = "Ярослав"; });
    add(Type::MouseDown, [](InputEvent& e) { e.mouseButton = engine::MouseButton::Right, e.position = {10.5f, 20}; });
    add(Type::MouseMove, [](InputEvent& e) { e.position = {11, 21}, e.delta = {0.5f, 1}; });
    add(Type::MouseWheel, [](InputEvent& e) { e.delta = {0, -1}; });
    // This finger number does not fit in 32 bits, so storing it in a narrower type would change
    // it.
    add(Type::TouchMove, [](InputEvent& e) { e.finger = 1234567890123, e.position = {100, 200}, e.delta = {-3, 4}; });
    add(Type::PadButtonDown, [](InputEvent& e) { e.pad = 0, e.padButton = engine::PadButton::South; });
    add(Type::PadAxisMoved, [](InputEvent& e) { e.pad = 1, e.padAxis = engine::PadAxis::RightY, e.value = -0.75f; });
    add(Type::Quit, [](InputEvent&) {});
    return out;
}

// Compares the fields one by one, whatever the event's type, and compares floats exactly, since a
// replay must get the very same numbers.
bool Same(const InputEvent& a, const InputEvent& b) {
    return a.type == b.type && a.key == b.key && a.rawKey == b.rawKey && a.repeat == b.repeat && a.text == b.text &&
           a.mouseButton == b.mouseButton && a.position == b.position && a.delta == b.delta && a.finger == b.finger &&
           a.pad == b.pad && a.padButton == b.padButton && a.padAxis == b.padAxis && a.value == b.value;
}

TEST(InputRecordingTest, EveryKindOfEventAndEveryFrameLengthComesBackAsRecorded) {
    velkor::testing::TempDir dir;
    const auto path = dir.path() / "input.jsonl";
    std::string error;
    const auto events = EveryKind();
    {
        auto rec = engine::InputRecorder::Create(path, {{"mode", "TeamSoccer"}, {"seed", "7"}}, error);
        ASSERT_NE(rec, nullptr) << error;
        // Even frames last 1/30 s and odd ones 1/60 s, so a swapped or constant length would show.
        // The sample events all sit in frame 75, with empty frames on both sides.
        for (int i = 0; i < 150; ++i) rec->AddFrame(i % 2 ? 1.0f / 60 : 1.0f / 30, i == 75 ? events : std::vector<InputEvent>{});
    }
    auto back = engine::ReadInputRecording(path, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->meta.at("mode"), "TeamSoccer");
    EXPECT_EQ(back->meta.at("seed"), "7");
    ASSERT_EQ(back->frames.size(), 150u);
    EXPECT_EQ(back->frames[1].deltaTime, 1.0f / 60);  // bit for bit: the replay's clock is the recording's
    EXPECT_EQ(back->frames[0].deltaTime, 1.0f / 30);
    ASSERT_EQ(back->frames[75].events.size(), events.size());
    for (std::size_t i = 0; i < events.size(); ++i) EXPECT_TRUE(Same(back->frames[75].events[i], events[i])) << i;
}

TEST(InputRecordingTest, AFileCutShortEndsQuietlyAnythingElseMalformedIsNamed) {
    velkor::testing::TempDir dir;
    struct Case {
        std::string text;
        bool reads;
        std::size_t frames;
        std::string error;
    };
    const Case cases[] = {
        {"{\"meta\":{}}\n{\"dt\":0.02}\n{\"dt\":0.0", true, 1, ""},  // the recorder died mid-line
        {"{\"meta\":{}}\n{\"dt\":0.02}\n", true, 1, ""},
        {"", false, 0, "is empty"},
        {"{\"dt\":0.02}\n", false, 0, "line 1"},
        {"{\"meta\":{}}\nnot json\n{\"dt\":0.02}\n", false, 0, "line 2"},
        {"{\"meta\":{}}\n{\"dt\":-1}\n", false, 0, "out of range"},
        {"{\"meta\":{}}\n{\"dt\":0.02,\"e\":[{\"t\":99}]}\n", false, 0, "event"},
        {"{\"meta\":{}}\n{\"dt\":\"soon\"}\n", false, 0, "line 2"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto path = dir.path() / ("case" + std::to_string(n++));
        std::ofstream(path) << c.text;
        std::string error;
        auto rec = engine::ReadInputRecording(path, error);
        // Stops here on a mismatch, before the frame count or the message is examined.
        ASSERT_EQ(bool(rec), c.reads) << error;
        if (rec) EXPECT_EQ(rec->frames.size(), c.frames);
        else EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(InputRecordingTest, ARecordingNeverOverwritesAFileOrWritesThroughALink) {
    velkor::testing::TempDir dir;
    const auto existing = dir.path() / "keep.txt";
    ASSERT_TRUE(engine::WriteFileAtomically(existing, "mine"));
    std::string error;
    // Creating a recording must fail on a file that already exists and leave its contents as they
    // were.
    EXPECT_EQ(engine::InputRecorder::Create(existing, {}, error), nullptr);
    EXPECT_EQ(*engine::ReadFile(existing), "mine");
    const auto link = dir.path() / "link.jsonl";
    // The link's target does not exist, so an open that followed the link would create it. Its
    // absence afterwards shows that nothing was written through.
    std::filesystem::create_symlink(dir.path() / "elsewhere", link);
    EXPECT_EQ(engine::InputRecorder::Create(link, {}, error), nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "elsewhere"));
}

}  // namespace
