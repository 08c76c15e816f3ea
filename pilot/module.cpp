#include "pilot/effects/player_effect_manager.h"
