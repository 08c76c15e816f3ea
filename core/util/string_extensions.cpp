/*
 * Counts UTF-8 characters rather than bytes: a two-byte letter followed by "!" is three bytes but
 * counts as 2.
 */
#include "core/util/string_extensions.h"

#include "core/json/json_write.h"

namespace Velkor {

std::size_t CountCharacters(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const std::size_t length = byte < 0x80 ? 1 : json_form::Utf8SequenceLength(text, i);
        // A length of 0 still advances by one byte, so the loop ends on malformed text too.
        i += length > 0 ? length : 1;
    }
    return count;
}

}  // namespace Velkor
