#pragma once

#include <string>

namespace Velkor {

// The stored preference that makes the game use a server: its address, "ws://HOST:PORT".
inline constexpr const char* kCloudServerPreference = "CloudServer";

// The server the game's cloud calls go to: `flag` when given, else the stored preference; empty
// means the embedded back end. Reads the running application's preferences.
std::string ChosenCloudServer(const std::string& flag);

}  // namespace Velkor
