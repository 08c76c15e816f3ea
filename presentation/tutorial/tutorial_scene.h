#pragma once

namespace Velkor {

class GameManagerView;
struct Presentation;
class TutorialManager;

// The tutorial's part of its match scene: the step panels and the skip button over the HUD, the
// ball's marker and target, the practice ship, the guide line, and what each of them moves on to.
TutorialManager* BuildTutorialScene(GameManagerView& view, const Presentation& presentation);

}  // namespace Velkor
