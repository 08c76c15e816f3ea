#pragma once

namespace Velkor {

// Installs the twelve managers every start-up creates, in their order.
void InstallManagerTable();

}  // namespace Velkor
