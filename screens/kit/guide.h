#pragma once

#include "engine/ui/widget.h"
#include "profile/user/user_data.h"

namespace Velkor {

// One screen's share of the first-run guide: at `step`, a thing already done advances the guide,
// otherwise the badge shows on the next thing to do. The badge is hidden in every other case.
// Returns whether it shows.
bool RefreshGuideBadge(UserGuideStep step, bool done, engine::ui::Widget* badge);
// Advances the guide when it is at `step` (the thing was just done).
bool AdvanceGuideFrom(UserGuideStep step);

}  // namespace Velkor
