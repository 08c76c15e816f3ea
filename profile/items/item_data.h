#pragma once

#include "core/json/json_form.h"
#include "engine/util/enum_names.h"

#include <memory>
#include <string>
#include <vector>

namespace Velkor {

VELKOR_ENUM(ItemType, Crates = 0, Coin = 1, Character = 2, GameMode = 3, Custom = 4, CharacterCard = 5)

// One reward item, authored in the crate, shop and trophy-road settings.
struct ItemData {
    ItemType itemType = ItemType::Crates;
    int count = 0;
    std::string extraInfo;  // the exact enumeration name of a character or mode, for the kinds that need one

    // Applies the item to the current profile (does not save).
    void GiveThisToUser() const;
};
VELKOR_RECORD(ItemData, itemType, count, extraInfo)

struct ItemList {
    std::vector<std::shared_ptr<ItemData>> items;

    // Applies the items in list order (does not save).
    void GiveThisToUser() const;
};
VELKOR_RECORD(ItemList, items)

}  // namespace Velkor
