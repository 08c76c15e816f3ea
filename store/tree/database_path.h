#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Velkor {

// A checked realtime-database path: "/"-separated keys. A key that is empty, "." or "..", longer
// than 768 bytes, or holding a control character or one of . $ # [ ] / is refused, so outside text
// can never reach anything but the one node it names.
class DatabasePath {
public:
    static constexpr std::size_t kMaxKeyBytes = 768;
    static constexpr std::size_t kMaxDepth = 32;

    // Throws CloudError naming the bad key. Leading and trailing slashes are allowed.
    static DatabasePath Parse(std::string_view text);
    static bool IsValidKey(std::string_view key, std::string* why = nullptr);

    const std::vector<std::string>& keys() const { return keys_; }
    const std::string& text() const { return text_; }  // the keys joined with "/", no outer slashes
    bool IsRoot() const { return keys_.empty(); }
    DatabasePath Child(std::string_view key) const;  // throws CloudError for a bad key
    DatabasePath Parent() const;
    // Whether `other` is this path or lies below it.
    bool Contains(const DatabasePath& other) const;

private:
    std::vector<std::string> keys_;
    std::string text_;
};

}  // namespace Velkor
