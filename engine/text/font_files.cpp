#include "engine/text/font_files.h"

#include <fontconfig/fontconfig.h>

namespace engine {

bool StartFontLookup(std::string& error) {
    if (FcInit()) return true;
    error = "fontconfig could not start";
    return false;
}

// fontconfig answers its nearest match for any name, so the family it found is checked too:
// a substitute would hide that the wanted face is missing.
std::optional<FoundFace> FindFamily(const std::string& family) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!pattern) return std::nullopt;
    // The name may carry a style ("DejaVu Sans:bold"): only its family part is checked.
    std::string wanted = family;
    if (FcChar8* parsed = nullptr; FcPatternGetString(pattern, FC_FAMILY, 0, &parsed) == FcResultMatch)
        wanted = reinterpret_cast<const char*>(parsed);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return std::nullopt;
    std::optional<FoundFace> found;
    FcChar8* file = nullptr;
    FcChar8* name = nullptr;
    int index = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch &&
        wanted == reinterpret_cast<const char*>(name)) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        found = FoundFace{reinterpret_cast<const char*>(file), index};
    }
    FcPatternDestroy(match);
    return found;
}

// FreeType maps the file: its pages are shared by every atlas that opens it.
FT_Error OpenFace(FT_Library library, const FoundFace& found, FT_Face* face) { return FT_New_Face(library, found.file.c_str(), found.index, face); }

}  // namespace engine
