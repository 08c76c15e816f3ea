#pragma once

namespace engine {
class GameObject;
}

namespace Velkor {

// The start-up object placed in every scene: a "Bootstrap" object with its loading cover and the
// global game settings (and, where the game is shown, the screens that live with it). In every
// scene after the first it destroys itself at once.
engine::GameObject* CreateBootstrapObject();

}  // namespace Velkor
