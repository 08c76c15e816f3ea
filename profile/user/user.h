#pragma once

#include <optional>
#include <string>

namespace Velkor {

struct AuthUser;

// The signed-in account as the game sees it, rebuilt whenever the account changes.
struct User {
    std::optional<std::string> displayName;  // from the authentication profile; may be none or blank
    std::string email;
    bool isAnonymous = true;
    std::string photoUrl;
    std::string userId;

    static User From(const AuthUser& auth);

    // True when the display name is neither none nor blank.
    bool HasName() const;
    // The display name, or "Captain" when there is none.
    std::string GetDisplayName() const;
    std::string ToString() const;
};

}  // namespace Velkor
