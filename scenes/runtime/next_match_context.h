#pragma once

#include "match/context/match_context.h"

namespace Velkor {

// The context the next match scene of the current application is built with. A scene load has no
// arguments, so whoever starts a match that is not a solo one on this device sets it first.
void SetNextMatchContext(MatchContext context);
// The context set for the next match, once; a solo match when none was set.
MatchContext TakeNextMatchContext();

}  // namespace Velkor
