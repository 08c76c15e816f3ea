/*
 * Reads one folder into memory at construction and answers requests from that map, so a changed
 * folder shows only once a new PageFiles is made. Files are filtered by name on loading, and
 * requested names pass the same test. A folder that is missing, over the size limits or without
 * the index page throws.
 */
#include "server/web/page_files.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Velkor::server {
namespace {

constexpr const char* kIndex = "velkor.html";

// Names the page's build writes: nothing that could climb out of the folder or hide.
bool PlainName(const std::string& name) {
    // A slash fails the character test, so "a/b.js" is refused, and the leading-dot test refuses
    // "..". The cast is needed because std::isalnum is undefined for negative char values.
    return !name.empty() && name.size() <= 64 && name.front() != '.' &&
           std::all_of(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-'; });
}

std::string TypeOf(const std::filesystem::path& file) {
    const std::string ext = file.extension().string();
    if (ext == ".html") return "text/html; charset=utf-8";
    if (ext == ".js") return "text/javascript";
    if (ext == ".wasm") return "application/wasm";
    if (ext == ".json") return "application/json";
    if (ext == ".png") return "image/png";
    return "application/octet-stream";
}

}  // namespace

PageFiles::PageFiles(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) throw std::runtime_error("the page's folder " + folder.string() + " is not there (tools/web.sh builds it)");
    std::uintmax_t total = 0;
    // If the folder can't be opened, ec leaves the loop empty and the index check below throws.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // is_regular_file follows links, so links need their own test.
        if (!entry.is_regular_file() || entry.is_symlink() || !PlainName(name)) continue;
        const auto bytes = entry.file_size();
        total += bytes;
        // Checked before reading, so an oversized file is not loaded. Three files of 50 MiB each
        // pass singly, but the third brings the total to 150 and throws.
        if (bytes > kMaxFileBytes || total > kMaxTotalBytes) throw std::runtime_error("the page's folder " + folder.string() + " is too large to serve");
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream body;
        body << in.rdbuf();
        files_[name] = File{TypeOf(entry.path()), body.str()};
    }
    if (!files_.count(kIndex)) throw std::runtime_error("the page's folder " + folder.string() + " has no " + kIndex + " (tools/web.sh builds it)");
}

HttpAnswer PageFiles::Answer(const std::string& path) const {
    // Without the trailing slash a browser would resolve the page's relative links against the
    // root.
    if (path == "/play") return {301, "text/plain", "the game is at /play/\n", {{"Location", "/play/"}}};
    // Cuts the prefix: "/play/velkor.js" becomes "velkor.js".
    const std::string name = path == "/play/" ? kIndex : path.substr(std::string("/play/").size());
    const auto file = files_.find(name);
    if (!PlainName(name) || file == files_.end()) return {404, "text/plain", "not found\n", {}};
    HttpAnswer answer{200, file->second.type, file->second.body, {}};
    // Threads in the page need it cross-origin isolated; the page itself is checked on every
    // visit, so a new build is seen at once, and its parts are kept an hour.
    answer.headers = {{"Cross-Origin-Opener-Policy", "same-origin"},
                      {"Cross-Origin-Embedder-Policy", "require-corp"},
                      {"Cache-Control", name == kIndex ? "no-cache" : "public, max-age=3600"}};
    return answer;
}

}  // namespace Velkor::server
