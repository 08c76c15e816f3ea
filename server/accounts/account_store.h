#pragma once

#include <optional>
#include <string>

namespace Velkor {
class TreeStore;
}

namespace Velkor::server {

struct Account {
    std::string userId;
    std::string displayName;
};

// Anonymous accounts and their bearer tokens, kept beside the profiles in the durable store. Only
// a hash of each token is stored, so the store never holds what signs a device in.
class AccountStore {
public:
    explicit AccountStore(TreeStore& store) : store_(store) {}

    struct NewAccount {
        Account account;
        std::string token;  // 256 random bits; shown to the device once
    };
    NewAccount Create();
    std::optional<Account> SignIn(const std::string& token);
    void SetDisplayName(const std::string& userId, const std::string& displayName);

    static std::string HashToken(const std::string& token);

private:
    TreeStore& store_;
};

}  // namespace Velkor::server
