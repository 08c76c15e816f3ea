#pragma once

#include <glm/glm.hpp>

namespace Velkor {

// While the tutorial runs, what a person looking at the screen would see, in the console for
// whoever drives the page (its tests): each step as it is entered (`velkor-tutorial-step NAME`),
// and each frame where things are (`velkor-tutorial {...}`), as fractions of the drawing.
void SayTutorial(glm::vec2 drawable);

}  // namespace Velkor
