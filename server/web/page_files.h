#pragma once

#include "server/net/net_server.h"

#include <filesystem>
#include <map>
#include <string>

namespace Velkor::server {

// The browser's page of the game (tools/web.sh builds it), answered at /play/: the files of one
// folder, read once at the start and held, with the headers a page with threads needs
// (cross-origin isolated) and its files' types.
class PageFiles {
public:
    static constexpr std::uintmax_t kMaxFileBytes = 64ull << 20;
    static constexpr std::uintmax_t kMaxTotalBytes = 128ull << 20;

    // Throws std::runtime_error with the reason when the folder can't be served (missing, no
    // velkor.html, too large).
    explicit PageFiles(const std::filesystem::path& folder);

    // The answer to GET `path` (below /play); only the folder's own files, by their plain names.
    HttpAnswer Answer(const std::string& path) const;

private:
    struct File {
        std::string type;
        std::string body;
    };
    std::map<std::string, File> files_;
};

}  // namespace Velkor::server
