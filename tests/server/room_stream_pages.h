#pragma once

#include "tests/server/test_client.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>

namespace velkor::testing {

// How many ticks of the room's stream the server gives `device`, page after page; 0 when refused.
inline std::size_t RoomStreamTicks(TestClient& device, const std::string& room) {
    std::size_t ticks = 0;
    for (nlohmann::json from = 0; !from.is_null();) {
        const auto page = device.Request("call", {{"name", "getRoomStream"}, {"param", {{"path", room}, {"from", from}}}});
        if (!page || !page->value("ok", false)) return 0;
        ticks += (*page)["result"]["data"]["ticks"].size();
        from = (*page)["result"]["data"]["next"];
    }
    return ticks;
}

}  // namespace velkor::testing
