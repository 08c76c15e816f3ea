#pragma once

namespace Velkor::server {

// The version of what device and server say to each other. A device names it when it signs in
// (one that names none speaks 1); the server serves this one only.
inline constexpr int kProtocolVersion = 1;

}  // namespace Velkor::server
