#pragma once

#include <glm/glm.hpp>

#include <string>

namespace Velkor {

// The result screen's sentences and colours, kept apart so they read the same everywhere.

// What the multiply advert added: "+4 <star> and +60 <bolt> added to your crates"; empty for nothing.
std::string GrantedRewardsText(int stars, int bolts);
// Why a won match shows no star: the star crate still charges for `remaining` more.
std::string StarHeldBackText(const std::string& remaining);
// "1st", "2nd", "3rd", "4th"... for a place counted from 0.
std::string PlaceName(int rank);
// The title's colour: gold for a win or a first place, red only for a defeat that came last (or
// a team's defeat), the plain text colour for a draw and for any place between.
glm::vec4 ResultTitleColor(bool win, bool draw, bool teamMode, int rank, int pilots);

}  // namespace Velkor
