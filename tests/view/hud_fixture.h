#pragma once

#include "engine/audio/sound_player.h"
#include "engine/render/render_device.h"
#include "engine/scene/game_object.h"
#include "engine/ui/ui_layer.h"
#include "engine/ui/ui_root.h"
#include "tests/view/room_fixture.h"
#include "view/hud/game_ui.h"
#include "view/hud/make_game_ui.h"

#include <memory>
#include <string>
#include <vector>

namespace velkor::testing {

// The HUD of a match, built as the match scene builds it, over a room written by hand. The
// interface is real (widgets in a UiRoot on a device that draws nothing); the test drives the HUD
// as the match view does.
class HudTest : public RoomViewTest {
protected:
    struct Vibration {
        float seconds, intensity;
    };

    HudTest() : HudTest(nullptr) {}
    // The interface on `drawing` (a real device, for pictures); none: a device that draws nothing.
    explicit HudTest(engine::RenderDevice* drawing) : ui(drawing ? *drawing : nullDevice) {
        engine::ui::SetCurrentUi(&ui);
        for (const char* clip : {"SFX_CountDown", "Common_countStart01", "Common_countStart02_01", "Common_countStart03"})
            sound.AddClip(clip, {0.0f});
        host->sound = &sound;
        host->vibrate = [this](float seconds, float intensity) { vibrations.push_back({seconds, intensity}); };
    }
    ~HudTest() override {
        // The layer's widgets live in this interface: take the scene's share away while it stands.
        if (layerObject) engine::Destroy(layerObject);
        Frames(1);
        engine::ui::SetCurrentUi(nullptr);
    }

    void Build(Velkor::GameMode mode, Velkor::InputType input = Velkor::InputType::Mouse, glm::vec2 screen = {1280, 720}) {
        room->mode = mode;
        ui.SetScreen(screen);
        layerObject = engine::GameObject::Create("Hud");
        layerObject->SetActive(false);
        layer = layerObject->AddComponent<engine::ui::UiLayer>();
        layerObject->SetActive(true);
        controllers = &layer->widget()->Add<engine::ui::Widget>("sticks");
        hud = Velkor::MakeGameUI(*layer, *host, mode, input, controllers);
        hud->loadScene = [this](const std::string& scene) { loaded.push_back(scene); };
    }
    // Lets the match view read the room and the interface lay itself out.
    void Settle(int frames = 2) {
        Frames(frames);
        ui.Update(0.0f);
        ui.Layout();
        Frames(1);
    }
    glm::vec2 CentreOf(const engine::ui::Widget& w) const { return w.computedRect().center(); }
    void Click(const engine::ui::Widget& w) {
        const glm::vec2 at = CentreOf(w);
        engine::InputEvent down;
        down.type = engine::InputEvent::Type::MouseDown;
        down.position = at;
        ui.HandleEvent(down);
        engine::InputEvent up = down;
        up.type = engine::InputEvent::Type::MouseUp;
        ui.HandleEvent(up);
    }

    engine::NullRenderDevice nullDevice;
    engine::ui::UiRoot ui;
    engine::NullSoundPlayer sound;
    std::vector<Vibration> vibrations;
    std::vector<std::string> loaded;
    engine::GameObject* layerObject = nullptr;
    engine::ui::UiLayer* layer = nullptr;
    engine::ui::Widget* controllers = nullptr;
    Velkor::GameUI* hud = nullptr;
};

}  // namespace velkor::testing
