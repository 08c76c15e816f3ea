#pragma once

#include "core/time/date_time.h"

#include <functional>

namespace Velkor {

// The wall clock cool-downs run on, one per application. The user manager points it at the
// server-corrected time once it knows it; until then (and after ResetSource, or with no
// application running) it is the device's UTC clock.
class GameClock {
public:
    using Source = std::function<DateTime()>;

    static DateTime Now();
    // An empty source means the device's clock again.
    static void SetSource(Source source);
    static void ResetSource() { SetSource(nullptr); }
};

}  // namespace Velkor
