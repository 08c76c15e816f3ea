/*
 * Builds the result screen's wording and picks its title colour from plain numbers and flags. It
 * keeps no state, so the functions can be called in any order.
 */
#include "screens/result/result_texts.h"

#include "engine/ui/style.h"
#include "screens/kit/pictures.h"

#include <fmt/format.h>

namespace Velkor {

namespace style = engine::ui::style;

std::string GrantedRewardsText(int stars, int bolts) {
    std::string parts;
    // Skips amounts of zero or less, and writes " and " only when something already stands before
    // it.
    auto add = [&parts](int count, CurrencyType type) {
        if (count <= 0) return;
        if (!parts.empty()) parts += " and ";
        parts += fmt::format("+{0} {1}", count, Pictures::Inline(Pictures::Currency(type)));
    };
    add(stars, CurrencyType::Star);
    add(bolts, CurrencyType::Bolt);
    return parts.empty() ? std::string() : parts + " added to your crates";
}

std::string StarHeldBackText(const std::string& remaining) {
    const std::string star = Pictures::Inline(Pictures::Currency(CurrencyType::Star));
    return remaining.empty() ? fmt::format("No {0} this time: the Star Crate is charging.", star)
                             : fmt::format("No {0} this time: the Star Crate is charging ({1} left).", star, remaining);
}

std::string PlaceName(int rank) {
    const int n = rank + 1;
    const int tens = n % 100;
    // 11 to 13 are tested before the last digit: rank 10 gives "11th", while rank 20 gives "21st".
    const char* suffix = tens >= 11 && tens <= 13 ? "th" : n % 10 == 1 ? "st"
                                                       : n % 10 == 2   ? "nd"
                                                       : n % 10 == 3   ? "rd"
                                                                       : "th";
    return std::to_string(n) + suffix;
}

glm::vec4 ResultTitleColor(bool win, bool draw, bool teamMode, int rank, int pilots) {
    if (win || (!teamMode && rank == 0)) return style::kWarning;
    if (draw) return style::kText;
    // With four pilots, rank 3 is last and red, rank 2 plain. A negative rank counts as a defeat.
    if (teamMode || rank < 0 || rank >= pilots - 1) return style::kDanger;
    return style::kText;
}

}  // namespace Velkor
