#pragma once

#include "engine/scene/game_object.h"

namespace Velkor {

class LoadingUI;

// The screens that live with the start-up object through every scene change: the loading cover
// drawn over everything, the dialogs (settings, rewards, name input, message box) and the back
// key's router. Also applies the stored device settings.
void AttachStartUpScreens(engine::GameObject& bootstrapObject, LoadingUI* loadingUI);

// Layer orders: scenes sit at 0 to 99, dialogs above them, the cover above all.
inline constexpr int kDialogLayerOrder = 800;
inline constexpr int kCoverLayerOrder = 10000;

}  // namespace Velkor
