#include "profile/characters/character_manager.h"
