#include "engine/text/font_files.h"

#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

namespace engine {

// The page ships the few faces the game asks for, in its preloaded files (tools/web.sh).
bool StartFontLookup(std::string&) { return true; }

std::optional<FoundFace> FindFamily(const std::string& family) {
    static constexpr std::array<std::pair<const char*, const char*>, 4> kShipped{{
        {"DejaVu Sans", "/fonts/DejaVuSans.ttf"},
        {"DejaVu Sans:bold", "/fonts/DejaVuSans-Bold.ttf"},
        {"FontAwesome", "/fonts/FontAwesome.otf"},
        {"WenQuanYi Micro Hei", "/fonts/wqy-microhei.ttc"},
    }};
    for (const auto& [name, file] : kShipped)
        if (family == name) return FoundFace{file, 0};
    return std::nullopt;
}

// The browser has no shared mapping: a mapped file is a copy on the heap, one per atlas (one per
// size of text, the CJK face 5 MB each). Each file is read once and every face opens on it.
FT_Error OpenFace(FT_Library library, const FoundFace& found, FT_Face* face) {
    static std::map<std::string, std::vector<FT_Byte>> files;
    auto it = files.find(found.file);
    if (it == files.end()) {
        std::ifstream in(found.file, std::ios::binary);
        if (!in) return FT_Err_Cannot_Open_Resource;
        it = files.emplace(found.file, std::vector<FT_Byte>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())).first;
    }
    return FT_New_Memory_Face(library, it->second.data(), FT_Long(it->second.size()), found.index, face);
}

}  // namespace engine
