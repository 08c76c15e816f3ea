/*
 * Drives the cover's opacity as a linear blend that Update advances; a new fade first cancels the
 * running one, whose callback then gets false.
 */
#include "core/startup/loading_ui.h"

#include "engine/time/time.h"

#include <algorithm>
#include <utility>

namespace Velkor {

void LoadingUI::StopFade() {
    if (!fading_) return;
    fading_ = false;
    if (auto cb = std::exchange(onFadeEnd_, nullptr)) cb(false);
}

void LoadingUI::FinishFade() {
    fading_ = false;
    opacity_ = to_;
    if (to_ <= 0.0f) visible_ = false;
    // The callback leaves the member before it runs, and runs last, so it can start another fade
    // without its state being overwritten here.
    if (auto cb = std::exchange(onFadeEnd_, nullptr)) cb(true);
}

void LoadingUI::ShowCover(std::function<void(bool)> callback, float fadeTime) {
    StopFade();
    visible_ = true;
    from_ = opacity_;
    to_ = 1.0f;
    duration_ = fadeTime;
    elapsed_ = 0.0f;
    fading_ = true;
    onFadeEnd_ = [cb = std::move(callback)](bool done) {
        if (cb) cb(done);
    };
    if (fadeTime <= 0.0f) FinishFade();
}

void LoadingUI::HideCover(float fadeTime) {
    StopFade();
    from_ = opacity_;
    to_ = 0.0f;
    duration_ = fadeTime;
    elapsed_ = 0.0f;
    fading_ = true;
    if (fadeTime <= 0.0f) FinishFade();
}

void LoadingUI::Update() {
    if (!fading_) return;
    elapsed_ += engine::time().unscaledDeltaTime;
    if (elapsed_ >= duration_) {
        FinishFade();
        return;
    }
    // The duration is above zero here, as shorter fades finish at once. Halfway from 0.4 to 1 the
    // opacity is 0.7.
    opacity_ = from_ + (to_ - from_) * (elapsed_ / duration_);
}

}  // namespace Velkor
