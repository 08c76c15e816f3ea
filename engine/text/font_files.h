#pragma once

#include <optional>
#include <string>

namespace engine {

// A face of a font file: collections (.ttc) hold several.
struct FoundFace {
    std::string file;
    int index = 0;
};

// False, with `error`, when the machine's font lookup can't start.
bool StartFontLookup(std::string& error);
// The file of a family by name ("DejaVu Sans", or with a style: "DejaVu Sans:bold"); none when
// the machine has no such family.
std::optional<FoundFace> FindFamily(const std::string& family);

}  // namespace engine
