/*
 * Builds the loading cover and the dialog windows under the start-up object, each on a UI layer of
 * its own. Settings are initialised before any screen is made. The windows share a Dialogs parent,
 * and their layer orders decide which one covers another.
 */
#include "ui/startup_screens.h"

#include "engine/ui/ui_layer.h"
#include "ui/dialogs/escape_key.h"
#include "ui/dialogs/message_box.h"
#include "ui/dialogs/name_input_dialog.h"
#include "ui/dialogs/settings_ui.h"
#include "ui/result/reward_ui.h"
#include "ui/title/loading_cover_view.h"

namespace Velkor {

namespace {

// The object is made inactive so the layer's order is set before it wakes.
template <typename T, typename... Args>
T* AddLayered(engine::GameObject& parent, const char* name, int order, bool safe, Args&&... args) {
    auto* object = engine::GameObject::Create(name, &parent);
    object->SetActive(false);
    auto* layer = object->AddComponent<engine::ui::UiLayer>();
    layer->order = order;
    layer->safe = safe;
    // Added after the layer, so the layer is already there when the component wakes.
    auto* component = object->AddComponent<T>(std::forward<Args>(args)...);
    object->SetActive(true);
    return component;
}

}  // namespace

void AttachStartUpScreens(engine::GameObject& bootstrapObject, LoadingUI* loadingUI) {
    SettingsUI::InitSettings();
    AddLayered<LoadingCoverView>(bootstrapObject, "LoadingCover", kCoverLayerOrder, false, loadingUI);
    auto* dialogs = engine::GameObject::Create("Dialogs", &bootstrapObject);
    // Added before the windows, so it is in place when they wake.
    dialogs->AddComponent<EscapeKeyManager>();
    // Later ones cover earlier ones: a question can come over any window.
    AddLayered<SettingsUI>(*dialogs, "SettingsUI", kDialogLayerOrder, true);
    AddLayered<RewardUI>(*dialogs, "RewardUI", kDialogLayerOrder + 1, true);
    AddLayered<NameInputDialog>(*dialogs, "NameInputDialog", kDialogLayerOrder + 2, true);
    // Highest of the four, three above SettingsUI; a new window needs its own place in this order.
    AddLayered<MessageBox>(*dialogs, "MessageBox", kDialogLayerOrder + 3, true);
}

}  // namespace Velkor
