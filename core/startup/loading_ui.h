#pragma once

#include "engine/scene/component.h"

#include <functional>
#include <string>

namespace Velkor {

// The full-screen loading cover with its status text. Its fades run on real time, so they go on
// while the game clock is paused. Drawing is the screens' business; this holds the state.
class LoadingUI : public engine::Component {
public:
    void SetStatusName(const std::string& text) { statusText_ = text; }
    const std::string& statusText() const { return statusText_; }

    // Stops any running fade, shows the cover and fades it in; `callback` gets true when the fade
    // completes and false if it is stopped.
    void ShowCover(std::function<void(bool)> callback, float fadeTime);
    // Stops any running fade, fades out, then hides the cover.
    void HideCover(float fadeTime);

    bool visible() const { return visible_; }
    float opacity() const { return opacity_; }
    bool isFading() const { return fading_; }

    void Update() override;

private:
    void StopFade();
    void FinishFade();

    std::string statusText_;
    bool visible_ = false;
    float opacity_ = 0.0f;
    bool fading_ = false;
    float from_ = 0.0f, to_ = 0.0f, duration_ = 0.0f, elapsed_ = 0.0f;
    std::function<void(bool)> onFadeEnd_;
};

}  // namespace Velkor
