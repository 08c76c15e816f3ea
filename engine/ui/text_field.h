#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/text_layout.h"
#include "engine/util/event.h"

#include <string>

namespace engine::ui {

// One line of typed text (a player's name). Focus (a click, a submit, the keys) starts editing;
// typed text arrives as TextInput events, Backspace takes the last character, Enter finishes and
// Escape gives up, back to the text from before, and goes on to the back key. While editing it
// takes the keys but those that move the focus on (Tab, up, down).
class TextField : public Selectable {
public:
    explicit TextField(std::string name = {}, std::string text = {}) : Selectable(std::move(name)), text_(std::move(text)) {}

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    bool editing() const { return editing_; }
    void BeginEditing();
    // Finishing raises onSubmit with the text; giving up puts the old text back.
    void EndEditing(bool keep);

    std::string placeholder;
    std::size_t maxLength = 24;  // characters
    float fontSize = style::kBody;
    Event<const std::string&> onChanged;
    Event<const std::string&> onSubmit;
    Event<bool> onEditing;

    bool OnKey(const InputEvent& event) override;
    bool TakesText() const override { return true; }
    void OnFocus(bool focused) override;
    void Update(float dt) override;
    void Draw(Painter& painter) const override;

protected:
    void Activate() override { BeginEditing(); }

private:
    std::string text_;
    std::string before_;
    bool editing_ = false;
    float blink_ = 0.0f;
};

}  // namespace engine::ui
