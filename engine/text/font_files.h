#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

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
// Opens the face into `face` (FT_New_Face's error, 0 when it opened).
FT_Error OpenFace(FT_Library library, const FoundFace& found, FT_Face* face);

}  // namespace engine
