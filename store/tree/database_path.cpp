/*
 * Turns text into a list of checked keys plus the same keys joined by slashes, and derives child
 * and parent paths from it. Parse and Child apply the same key and depth checks, and the list and
 * the text are changed together so that they name the same node.
 */
#include "store/tree/database_path.h"

#include "store/tree/cloud_error.h"

namespace Velkor {

bool DatabasePath::IsValidKey(std::string_view key, std::string* why) {
    auto fail = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (key.empty()) return fail("empty key");
    if (key == "." || key == "..") return fail("relative key");
    if (key.size() > kMaxKeyBytes) return fail("key too long");
    // Read as unsigned so that UTF-8 bytes above 0x7F aren't negative and mistaken for control
    // characters.
    for (unsigned char c : key) {
        if (c < 0x20 || c == 0x7F) return fail("control character in key");
        switch (c) {
            case '.':
            case '$':
            case '#':
            case '[':
            case ']':
            case '/': return fail("forbidden character in key");
            default: break;
        }
    }
    return true;
}

DatabasePath DatabasePath::Parse(std::string_view text) {
    DatabasePath path;
    std::string_view rest = text;
    // One slash is dropped at each end, so "/a/b/" gives a and b and "/" gives the root, while
    // "//a" still starts with an empty key and is refused.
    if (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
    if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
    if (rest.empty()) return path;
    while (true) {
        const auto slash = rest.find('/');
        const std::string_view key = rest.substr(0, slash);
        std::string why;
        if (!IsValidKey(key, &why)) throw CloudError("invalid database path \"" + std::string(text) + "\": " + why);
        path.keys_.emplace_back(key);
        if (path.keys_.size() > kMaxDepth) throw CloudError("invalid database path: too deep");
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    for (std::size_t i = 0; i < path.keys_.size(); ++i) {
        if (i) path.text_ += '/';
        path.text_ += path.keys_[i];
    }
    return path;
}

DatabasePath DatabasePath::Child(std::string_view key) const {
    std::string why;
    if (!IsValidKey(key, &why)) throw CloudError("invalid database key: " + why);
    if (keys_.size() + 1 > kMaxDepth) throw CloudError("invalid database path: too deep");
    DatabasePath child = *this;
    child.keys_.emplace_back(key);
    if (!child.text_.empty()) child.text_ += '/';
    child.text_ += key;
    return child;
}

DatabasePath DatabasePath::Parent() const {
    DatabasePath parent = *this;
    if (parent.keys_.empty()) return parent;
    parent.keys_.pop_back();
    // Keys can't hold a slash, so the last one in the text marks where the last key begins.
    const auto slash = parent.text_.find_last_of('/');
    parent.text_ = slash == std::string::npos ? std::string() : parent.text_.substr(0, slash);
    return parent;
}

bool DatabasePath::Contains(const DatabasePath& other) const {
    // Keys are compared whole, so "a" contains "a/b" but not "ab"; the root, having no keys,
    // contains every path.
    if (other.keys_.size() < keys_.size()) return false;
    for (std::size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] != other.keys_[i]) return false;
    return true;
}

}  // namespace Velkor
