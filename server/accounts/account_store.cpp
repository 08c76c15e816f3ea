/*
 * Creates anonymous accounts and finds them again by token, using two kinds of store entry: one
 * leads from a token's hash to a user id, the other from the user id to a JSON record with the
 * display name. Create writes both, SignIn follows them in that order, and SetDisplayName rewrites
 * the second.
 */
#include "server/accounts/account_store.h"

#include "store/sqlite/push_key.h"
#include "store/tree/cloud_error.h"
#include "store/tree/tree_store.h"

#include <nlohmann/json.hpp>

#include <openssl/evp.h>

namespace Velkor::server {
namespace {

constexpr std::size_t kUserIdLength = 28;
constexpr std::size_t kTokenLength = 43;  // 43 characters of 62 carry 256 bits
constexpr std::size_t kMaxTokenLength = 256;

std::string TokenKey(const std::string& hash) { return "server.token." + hash; }
std::string AccountKey(const std::string& userId) { return "server.account." + userId; }

}  // namespace

// Gives the SHA-256 digest as 64 lowercase hex digits, high half of each byte first, so a byte of
// 0xA7 becomes "a7".
std::string AccountStore::HashToken(const std::string& token) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(token.data(), token.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        throw CloudError("can't hash a token");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

AccountStore::NewAccount AccountStore::Create() {
    NewAccount made;
    made.account.userId = RandomIdentifier(kUserIdLength);
    made.token = RandomIdentifier(kTokenLength);
    // The account record goes in before the token entry that leads to it.
    store_.SetMeta(AccountKey(made.account.userId), nlohmann::json{{"displayName", ""}}.dump());
    store_.SetMeta(TokenKey(HashToken(made.token)), made.account.userId);
    return made;
}

std::optional<Account> AccountStore::SignIn(const std::string& token) {
    // Bounds the input before any hashing or lookup.
    if (token.empty() || token.size() > kMaxTokenLength) return std::nullopt;
    const auto userId = store_.GetMeta(TokenKey(HashToken(token)));
    if (!userId) return std::nullopt;
    Account account{*userId, ""};
    // A missing or unreadable record still signs the user in, with an empty name; parsing is told
    // not to throw.
    if (auto saved = store_.GetMeta(AccountKey(*userId))) {
        const auto json = nlohmann::json::parse(*saved, nullptr, false);
        if (json.is_object() && json.contains("displayName") && json["displayName"].is_string())
            account.displayName = json["displayName"].get<std::string>();
    }
    return account;
}

// Replaces the whole record, so a field added to it later would be lost here.
void AccountStore::SetDisplayName(const std::string& userId, const std::string& displayName) {
    store_.SetMeta(AccountKey(userId), nlohmann::json{{"displayName", displayName}}.dump());
}

}  // namespace Velkor::server
