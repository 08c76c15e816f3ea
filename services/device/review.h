#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Velkor::Zorv {

// Opens the game's store page in the desktop's browser, through its URL handler (xdg-open).
class Review {
public:
    static constexpr std::string_view kStorePage = "https://velkor.game/store/";
    static constexpr std::string_view kAppId = "game.velkor.arena";

    // Runs a program with its arguments and answers its exit status (-1: it could not start).
    using Launcher = std::function<int(const std::vector<std::string>& argv)>;

    // True when the page was handed to the URL handler and it took it.
    static bool Request(const Launcher& launch = SpawnAndWait);
    // An https address of plain characters only: nothing a handler or a shell could read as more.
    static bool IsSafeUrl(std::string_view url);
    static bool OpenUrl(const std::string& url, const Launcher& launch = SpawnAndWait);
    static int SpawnAndWait(const std::vector<std::string>& argv);
};

}  // namespace Velkor::Zorv
