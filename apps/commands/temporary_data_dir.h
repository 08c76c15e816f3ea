#pragma once

#include <filesystem>
#include <string>

namespace Velkor {

// A fresh, private data directory in the system's temporary directory, named `prefix` and six
// random characters (mkdtemp: made by us, readable by us alone, never one that was already there).
// Throws std::runtime_error when none can be made.
std::filesystem::path FreshTemporaryDataDir(const std::string& prefix);

}  // namespace Velkor
