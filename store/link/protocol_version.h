#pragma once

namespace Velkor {

// The version of what device and server say to each other, sent with every sign-in (a device
// that names none speaks 1). A server that can't serve it refuses the sign-in with the code below.
inline constexpr int kProtocolVersion = 1;
inline constexpr const char* kUnsupportedVersionCode = "unsupported_version";
// A seat's ticket shown to a room that computer players filled meanwhile: matchmaking is asked again.
inline constexpr const char* kRoomFullCode = "room_full";

// What the person is told when the server is newer than this game.
inline constexpr const char* kUpdateTheGameMessage = "This server needs a newer version of Velkor: update the game.";

}  // namespace Velkor
