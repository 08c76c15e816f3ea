/*
 * Returns the product name and version compiled in as macros; a build that lacks either one stops
 * with an error.
 */
#include "core/util/application_info.h"

#ifndef VELKOR_PRODUCT_NAME
#error "VELKOR_PRODUCT_NAME must come from the build"
#endif
#ifndef VELKOR_VERSION
#error "VELKOR_VERSION must come from the build"
#endif

namespace Velkor {

const char* ApplicationProductName() { return VELKOR_PRODUCT_NAME; }
const char* ApplicationVersion() { return VELKOR_VERSION; }

}  // namespace Velkor
