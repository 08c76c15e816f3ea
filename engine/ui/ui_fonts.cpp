/*
 * Opens font atlases on demand and keeps them by weight and pixel size. Get creates or finds a
 * face, and Sync later brings the textures up to date. Entries are never removed here, so a
 * returned atlas pointer holds as long as this object.
 */
#include "engine/ui/ui_fonts.h"

#include "engine/log/log.h"

#include <algorithm>

namespace engine::ui {

UiFonts::Face UiFonts::Get(bool bold, int pixelSize) {
    // Limited before the lookup, so all sizes beyond a bound share one entry.
    pixelSize = std::clamp(pixelSize, 4, 256);
    auto it = faces_.find({bold, pixelSize});
    if (it == faces_.end()) {
        Loaded loaded;
        std::string error;
        loaded.atlas = FontAtlas::Create({bold ? "DejaVu Sans:bold" : "DejaVu Sans", "FontAwesome", "WenQuanYi Micro Hei"}, pixelSize, error);
        // Without a bold face, regular stands in, stored under the bold key.
        if (!loaded.atlas && bold) loaded.atlas = FontAtlas::Create({"DejaVu Sans", "FontAwesome", "WenQuanYi Micro Hei"}, pixelSize, error);
        if (loaded.atlas) {
            loaded.texture = std::make_unique<FontTexture>(*loaded.atlas, *device_);
        } else if (!warned_) {
            Log::Warning("[UiFonts:Get] {}", error);
            warned_ = true;
        }
        // Failures are stored too, so a missing font is not searched for again on every draw.
        it = faces_.emplace(std::make_pair(bold, pixelSize), std::move(loaded)).first;
    }
    if (!it->second.atlas) return {};
    return {it->second.atlas.get(), it->second.texture->texture()};
}

std::size_t UiFonts::Extent() const {
    std::size_t rows = 0;
    for (const auto& [key, loaded] : faces_)
        if (loaded.atlas) rows += static_cast<std::size_t>(loaded.atlas->image().height);
    return rows;
}

void UiFonts::Sync() {
    for (auto& [key, loaded] : faces_)
        if (loaded.texture) loaded.texture->Sync();
}

}  // namespace engine::ui
