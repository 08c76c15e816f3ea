/*
 * Hands a web address to the desktop's URL handler and reports whether the handler accepted it.
 * Request builds the store address, OpenUrl checks it with IsSafeUrl and passes the command to the
 * launcher. SpawnAndWait is the default launcher; a caller can supply another.
 */
#include "services/device/review.h"

#include "engine/log/log.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace Velkor::Zorv {

bool Review::IsSafeUrl(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    // The scheme alone is refused, and the limit of 2048 counts the scheme too.
    if (url.substr(0, scheme.size()) != scheme || url.size() == scheme.size() || url.size() > 2048) return false;
    for (char c : url) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           std::string_view("-._~:/?#[]@!&()*+,;=%").find(c) != std::string_view::npos;
        if (!plain) return false;
    }
    return url[scheme.size()] != '-';  // never something the handler could take for an option
}

bool Review::OpenUrl(const std::string& url, const Launcher& launch) {
    if (!IsSafeUrl(url)) {
        engine::Log::Error("[Review:Request] Refusing to open {0}.", url);
        return false;
    }
    const int status = launch({"xdg-open", url});
    if (status != 0) {
        engine::Log::Error("[Review:Request] xdg-open could not open the page (status {0}).", status);
        return false;
    }
    return true;
}

bool Review::Request(const Launcher& launch) { return OpenUrl(std::string(kStorePage) + std::string(kAppId), launch); }

int Review::SpawnAndWait(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    // The pointers borrow from argv, which must name the program first and outlive the spawn. The
    // null added below ends the list, as posix_spawnp requires.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // No shell between us and the handler: the address is one argument, never parsed.
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
    int status = 0;
    // Blocks until the program ends and collects its status, so no zombie process stays behind.
    if (waitpid(pid, &status, 0) < 0) return -1;
    // A program ended by a signal has no exit status and counts as -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace Velkor::Zorv
