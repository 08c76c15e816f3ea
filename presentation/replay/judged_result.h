#pragma once

#include <string>

namespace Velkor {

// The person's result as the shown match's view judged it ("Win", "Defeat", "Draw"); empty while
// it has not (or where no view shows a match): what a replay's summary keeps.
std::string JudgedResult();

}  // namespace Velkor
