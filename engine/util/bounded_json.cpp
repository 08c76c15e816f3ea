/*
 * Builds a JSON tree from text or MessagePack through nlohmann's SAX interface, counting open
 * containers and stopping at the first one past the limit. Both public parsers share one routine,
 * which turns a failure into a discarded value and an optional reason. Depth of a value already in
 * memory is measured separately, with a heap-allocated stack in place of recursion.
 */
#include "engine/util/bounded_json.h"

#include <utility>
#include <vector>

namespace engine {
namespace {

using nlohmann::json;

// The library's own tree builder, stopped at the first level past the limit. sax_parse takes the
// handler by its static type, so these hide the base's methods without being virtual.
class BoundedBuilder : public nlohmann::detail::json_sax_dom_parser<json> {
public:
    // The false turns off the base's exceptions, so a syntax error makes sax_parse return false
    // instead of throwing.
    BoundedBuilder(json& root, std::size_t maxDepth) : json_sax_dom_parser(root, false), maxDepth_(maxDepth) {}

    // Enter must come first: when it refuses, the base never adds the container to the tree.
    bool start_object(std::size_t elements) { return Enter() && json_sax_dom_parser::start_object(elements); }
    bool start_array(std::size_t elements) { return Enter() && json_sax_dom_parser::start_array(elements); }
    bool end_object() {
        --depth_;
        return json_sax_dom_parser::end_object();
    }
    bool end_array() {
        --depth_;
        return json_sax_dom_parser::end_array();
    }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
        syntaxError_ = e.what();
        return json_sax_dom_parser::parse_error(position, token, e);
    }

    bool tooDeep() const { return tooDeep_; }
    const std::string& syntaxError() const { return syntaxError_; }

private:
    bool Enter() {
        // With maxDepth 2, the third bracket of "[[[" raises the depth to 3, and returning false
        // ends the parse there.
        if (++depth_ <= maxDepth_) return true;
        tooDeep_ = true;
        return false;
    }

    std::size_t maxDepth_;
    std::size_t depth_ = 0;
    bool tooDeep_ = false;
    std::string syntaxError_;
};

json ParseBounded(std::string_view text, std::size_t maxDepth, std::string* why, json::input_format_t format) {
    json root;
    BoundedBuilder builder(root, maxDepth);
    // The final true is strict mode: leftover input after the first complete value is a failure
    // too.
    const bool ok = json::sax_parse(text.begin(), text.end(), &builder, format, true);
    if (ok) return root;
    if (why) {
        // A stop for depth never reaches parse_error, so syntaxError is empty then and the flag
        // has to be asked first.
        if (builder.tooDeep())
            *why = "nested deeper than " + std::to_string(maxDepth) + " levels";
        else
            *why = builder.syntaxError().empty() ? std::string("not JSON") : builder.syntaxError();
    }
    return json(json::value_t::discarded);
}

}  // namespace

json ParseBoundedJson(std::string_view text, std::size_t maxDepth, std::string* why) {
    return ParseBounded(text, maxDepth, why, json::input_format_t::json);
}

json ParseBoundedMsgpack(std::string_view bytes, std::size_t maxDepth, std::string* why) {
    return ParseBounded(bytes, maxDepth, why, json::input_format_t::msgpack);
}

std::size_t JsonDepth(const json& value) {
    std::size_t deepest = 0;
    std::vector<std::pair<const json*, std::size_t>> pending{{&value, 0}};
    while (!pending.empty()) {
        auto [node, depth] = pending.back();
        pending.pop_back();
        if (!node->is_structured()) continue;
        // The stored depth counts the containers around a node: in [[1]] the outer array has 0 and
        // the inner 1, giving 2.
        deepest = std::max(deepest, depth + 1);
        for (const auto& child : *node)
            if (child.is_structured()) pending.emplace_back(&child, depth + 1);
    }
    return deepest;
}

}  // namespace engine
