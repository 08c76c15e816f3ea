/*
 * Builds the long-lived screens in one pass, hung from the start-up object: settings are
 * initialised first, then come the loading cover, a Dialogs child with the windows and their key
 * router, and the advert view. What covers what is set by the layer orders passed in, counted up
 * from kDialogLayerOrder and down from kCoverLayerOrder.
 */
#include "screens/startup_screens.h"

#include "screens/dialogs/controls_ui.h"
#include "screens/dialogs/escape_key.h"
#include "screens/dialogs/house_advert_view.h"
#include "screens/dialogs/message_box.h"
#include "screens/dialogs/name_input_dialog.h"
#include "screens/dialogs/save_failure_notice.h"
#include "screens/dialogs/settings_ui.h"
#include "screens/kit/layered_object.h"
#include "screens/result/reward_ui.h"
#include "screens/stats/stats_ui.h"
#include "screens/title/loading_cover_view.h"

namespace Velkor {

void AttachStartUpScreens(engine::GameObject& bootstrapObject, LoadingUI* loadingUI) {
    SettingsUI::InitSettings();
    AddLayeredObject<LoadingCoverView>(&bootstrapObject, "LoadingCover", kCoverLayerOrder, false, loadingUI);
    auto* dialogs = engine::GameObject::Create("Dialogs", &bootstrapObject);
    dialogs->AddComponent<EscapeKeyManager>();
    // Later ones cover earlier ones: a question can come over any window.
    AddLayeredObject<StatsUI>(dialogs, "StatsUI", kDialogLayerOrder, true);
    AddLayeredObject<SettingsUI>(dialogs, "SettingsUI", kDialogLayerOrder, true);
    AddLayeredObject<ControlsUI>(dialogs, "ControlsUI", kDialogLayerOrder, true);
    // The three windows above share order 800; rewards take 801, name input 802 and the message
    // box 803. A new window needs a place in this run, below the advert's 9999.
    AddLayeredObject<RewardUI>(dialogs, "RewardUI", kDialogLayerOrder + 1, true);
    AddLayeredObject<NameInputDialog>(dialogs, "NameInputDialog", kDialogLayerOrder + 2, true);
    AddLayeredObject<MessageBox>(dialogs, "MessageBox", kDialogLayerOrder + 3, true);
    dialogs->AddComponent<SaveFailureNotice>();
    // Over every window, under the loading cover: a playing advert is all the player sees.
    AddLayeredObject<HouseAdvertView>(&bootstrapObject, "HouseAdvert", kCoverLayerOrder - 1, true);
}

}  // namespace Velkor
