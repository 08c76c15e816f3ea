#include "core/time/cooldown_data.h"

#include "core/time/cooldown_instance.h"
#include "core/time/date_string.h"
#include "core/time/game_clock.h"

namespace Velkor {

CooldownInstance CooldownData::MakeNewFromNow() const {
    CooldownInstance instance;
    instance.startDateString = ToISOString(GameClock::Now());
    instance.coolTimeData = *this;
    return instance;
}

}  // namespace Velkor
