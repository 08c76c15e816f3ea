#include "match/modes/game_mode_manager.h"
