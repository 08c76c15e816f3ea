/*
 * Masks a URL's password by replacing what lies between the first colon after the scheme and the
 * first '@' with asterisks.
 */
#include "engine/util/url_secrets.h"

namespace engine {

std::string WithoutPassword(std::string_view url) {
    const auto scheme = url.find("://");
    const std::size_t from = scheme == std::string_view::npos ? 0 : scheme + 3;
    const auto at = url.find('@', from);
    if (at == std::string_view::npos) return std::string(url);
    const auto colon = url.find(':', from);
    // A colon past the '@' belongs to the host's port, as in user@host:80.
    if (colon == std::string_view::npos || colon > at) return std::string(url);
    return std::string(url.substr(0, colon)) + ":***" + std::string(url.substr(at));
}

}  // namespace engine
