#pragma once

#include "services/notifications/desktop_notifier.h"

#include <memory>
#include <string>

namespace Velkor {

// The desktop notification service (freedesktop notifications over the D-Bus session bus), a
// library of its own so that headless programs do not load it. Without a session bus it is
// unavailable; after a failed show it stays unavailable for this run.
std::unique_ptr<IDesktopNotifier> MakeDesktopNotifier(const std::string& applicationName);

}  // namespace Velkor
