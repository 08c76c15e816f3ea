/*
 * Keeps one line of text and an edit session that decides whether key events belong to it.
 * BeginEditing saves a copy of the text; EndEditing closes the session and either keeps the text
 * or puts the copy back. Typing, Backspace and giving up all change the text through SetText.
 * Update advances the blink clock that Draw reads for the caret.
 */
#include "engine/ui/text_field.h"

#include "engine/input/input_event.h"
#include "engine/ui/painter.h"
#include "engine/util/utf8.h"

#include <cmath>

namespace engine::ui {

void TextField::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    onChanged.Invoke(text_);
}

void TextField::BeginEditing() {
    if (editing_ || !InteractableInHierarchy()) return;
    editing_ = true;
    before_ = text_;
    blink_ = 0.0f;
    onEditing.Invoke(true);
}

void TextField::EndEditing(bool keep) {
    if (!editing_) return;
    // Cleared before any event is raised, so a handler that calls EndEditing again or moves the
    // focus away finds nothing left to finish.
    editing_ = false;
    if (!keep) SetText(before_);
    onEditing.Invoke(false);
    if (keep) onSubmit.Invoke(text_);
}

void TextField::OnFocus(bool focused) {
    // Losing the focus keeps the text and raises onSubmit, unless Enter or Escape has already
    // ended the session.
    if (focused) BeginEditing();
    else EndEditing(true);
}

bool TextField::OnKey(const InputEvent& e) {
    using T = InputEvent::Type;
    // Typing into a field that has the focus, after Enter finished it, edits it again.
    if (!editing_ && e.type == T::TextInput) BeginEditing();
    if (!editing_) return false;
    if (e.type == T::KeyDown || e.type == T::KeyUp)
        if (e.key == Key::Tab || e.key == Key::Up || e.key == Key::Down) return false;
    if (e.type == T::TextInput) {
        std::string grown = text_;
        for (std::size_t i = 0; i < e.text.size();) {
            const std::size_t n = Utf8SequenceLength(e.text, i);
            if (n == 0) {  // not text: dropped
                ++i;
                continue;
            }
            const std::string_view ch(e.text.data() + i, n);
            i += n;
            // The limit is checked per character, so long input is cut, not refused: with 22
            // characters held and a limit of 24, the first two of five typed get in.
            if (static_cast<unsigned char>(ch[0]) < 0x20 || CountUtf8(grown) >= maxLength) continue;
            grown += ch;
        }
        SetText(std::move(grown));
        blink_ = 0.0f;
        return true;
    }
    if (e.type == T::KeyDown) {
        if (e.key == Key::Backspace && !text_.empty()) {
            // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte, so a two-byte
            // é goes whole.
            std::size_t last = text_.size() - 1;
            while (last > 0 && (static_cast<unsigned char>(text_[last]) & 0xC0) == 0x80) --last;
            SetText(text_.substr(0, last));
            blink_ = 0.0f;
        } else if (e.key == Key::Enter) {
            // Ends in the return of true below, so UiRoot does not also take this Enter as a
            // submit.
            EndEditing(true);
        } else if (e.key == Key::Escape) {
            EndEditing(false);
            return false;  // and the window it is in goes too
        }
    }
    // Every other key is the typing's, not the game's nor the focus's.
    return e.type == T::KeyDown || e.type == T::KeyUp;
}

void TextField::Update(float dt) {
    Selectable::Update(dt);
    blink_ += dt;
}

void TextField::Draw(Painter& painter) const {
    const Rect r = computedRect();
    const float s = pixelScale().x;
    const bool disabled = state() == State::Disabled;
    painter.RoundedRect(r, cornerRadius * s, 2.0f * s, Rgb(0x0E1722, 0.95f),
                        editing_ ? style::kPrimary : disabled ? style::kDisabled
                                                              : style::kPanelBorder);
    const Rect box{r.min + glm::vec2(14.0f * s, 0.0f), r.max - glm::vec2(14.0f * s, 0.0f)};
    TextStyle ts;
    ts.richText = false;
    ts.color = text_.empty() ? style::kTextSecondary : style::kText;
    const std::string& shown = text_.empty() && !editing_ ? placeholder : text_;
    const UiFonts::Face face = painter.fonts().Get(false, static_cast<int>(std::lround(fontSize * s)));
    if (!face.atlas) return;
    const TextBlock block = LayOutText(*face.atlas, shown, box, ts);
    painter.Text(block, face.texture);
    // Lit for the first 0.6 of each second; edits zero blink_, which keeps the caret visible while
    // typing.
    if (editing_ && std::fmod(blink_, 1.0f) < 0.6f) {
        const float x = text_.empty() ? box.min.x : block.bounds.max.x + 1.0f;
        const float h = face.atlas->lineHeight();
        painter.Solid({{x, r.center().y - 0.5f * h}, {x + std::max(2.0f * s, 1.0f), r.center().y + 0.5f * h}}, style::kText);
    }
}

}  // namespace engine::ui
