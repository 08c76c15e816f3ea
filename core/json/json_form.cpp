/*
 * Logs parse failures here so the header's templates need no logging include.
 */
#include "core/json/json_form.h"

#include "engine/log/log.h"

namespace Velkor::json_form {

void LogParseFailure(std::string_view error) {
    engine::Log::Error("[JsonForm:ParseRecord] {0}", error);
}

}  // namespace Velkor::json_form
