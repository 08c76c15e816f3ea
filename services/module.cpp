#include "services/ads/ads_manager.h"
