/*
 * Copies the account fields of an AuthUser into the game's own User value and decides which name
 * to show.
 */
#include "profile/user/user.h"

#include "services/cloud/cloud_backend.h"

#include <algorithm>
#include <cctype>

namespace Velkor {

User User::From(const AuthUser& auth) {
    User u;
    u.displayName = auth.displayName;
    u.email = auth.email;
    u.isAnonymous = auth.isAnonymous;
    u.photoUrl = auth.photoUrl;
    u.userId = auth.userId;
    return u;
}

bool User::HasName() const {
    // The unsigned char parameter matters because std::isspace is undefined for negative values.
    // An empty name has no character to match, so it counts as none.
    return displayName && std::any_of(displayName->begin(), displayName->end(),
                                      [](unsigned char c) { return !std::isspace(c); });
}

std::string User::GetDisplayName() const { return HasName() ? *displayName : "Captain"; }

std::string User::ToString() const {
    return "User{userId:" + userId + ", displayName:" + displayName.value_or("") + ", email:" + email + "}";
}

}  // namespace Velkor
