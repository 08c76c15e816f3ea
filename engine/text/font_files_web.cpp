#include "engine/text/font_files.h"

#include <array>
#include <utility>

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

}  // namespace engine
