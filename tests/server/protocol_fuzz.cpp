#include "tests/server/protocol_fuzz.h"

#include "tests/server/test_client.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace velkor::testing {

using nlohmann::json;

std::string ProtocolFuzz::Message(const std::string& userId, const std::string& room) {
    if (mix_ != FuzzMix::Everything) return Of(mix_, userId, room);
    // Deep and oversized messages are the rarer ones: each of them costs the server the most.
    const std::size_t roll = Pick(100);
    const FuzzMix mix = roll < 35 ? FuzzMix::Flat : roll < 60 ? FuzzMix::RoomPaths
                                                : roll < 85   ? FuzzMix::Nested
                                                : roll < 95   ? FuzzMix::Sizes
                                                              : FuzzMix::VeryDeep;
    return Of(mix, userId, room);
}

std::string ProtocolFuzz::Of(FuzzMix mix, const std::string& userId, const std::string& room) {
    switch (mix) {
        case FuzzMix::Nested: {
            // A value a few hundred levels deep wherever a message carries one, or the text mutated.
            json m = Pick(2) ? Template(userId) : json::parse(RoomMessage(userId, room));
            const std::string marker = "\"__nested__\"";
            m[Pick(4) ? "value" : Pick(2) ? "param"
                                          : "equalTo"] = "__nested__";
            std::string text = m.dump();
            text.replace(text.find(marker), marker.size(), Nested(1 + Pick(400)));
            return Pick(5) ? text : Mutate(text);
        }
        case FuzzMix::VeryDeep: {
            if (Pick(5) == 0) {
                // Now and then the worst known: arrays as deep as a message can carry, set into the
                // device's own profile.
                const std::string head = R"({"id":-7,"op":"set","path":"user_data/v1/)" + userId + R"(/deepest","value":)";
                const std::size_t depth = (maxMessageBytes_ - head.size() - 2) / 2;
                return head + std::string(depth, '[') + "1" + std::string(depth, ']') + "}";
            }
            const std::string path = Pick(2) || room.empty() ? "user_data/v1/" + userId + "/deep" : RoomPath(room);
            static const std::vector<std::string> ops = {"set", "update", "push", "query", "call", "subscribe", "get"};
            const std::string op = ops[Pick(ops.size())];
            // Reading back what an earlier one may have stored: the server has to write it out.
            if (op == "get") return R"({"id":-7,"op":"get","path":")" + path + R"("})";
            std::string head = R"({"id":-7,"op":")" + op + R"(","path":")" + path + R"(",)";
            head += op == "call" ? R"("name":"findWaitingGameRoom","param":)" : op == "query" ? R"("child":"a","equalTo":)"
                                                                                              : R"("value":)";
            const std::size_t space = maxMessageBytes_ - head.size() - 1;
            std::string deep;
            do deep = Nested(5000 + Pick(7000));
            while (deep.size() > space);
            // Now and then the brackets never close: the parser has to give up, not recurse on.
            if (Pick(4) == 0) return head + deep.substr(0, deep.size() / 2);
            return head + deep + "}";
        }
        case FuzzMix::Sizes: return Sized(userId, room);
        case FuzzMix::RoomPaths: return RoomMessage(userId, room);
        default:
            switch (Pick(4)) {
                case 0: return RandomBytes();
                case 1: return Mutate(Template(userId).dump());
                case 2: return Template(userId).dump();
                default: return RandomJson(3).dump();
            }
    }
}

std::string ProtocolFuzz::RandomBytes(std::size_t max) {
    std::string s(Pick(max), ' ');
    for (auto& c : s) c = static_cast<char>(Pick(95) + 32);  // printable: the text frame stays UTF-8
    return s;
}

std::string ProtocolFuzz::RandomPath(const std::string& userId) {
    static const std::vector<std::string> keys = {"user_data", "v1", "game_rooms", "v5", "teamsoccer", "basic",
                                                  "..", ".", "", "a.b", "$", "[0]", "0", "players", "x/y"};
    std::string path = Pick(2) ? "user_data/v1/" + userId : "";
    for (std::size_t i = Pick(5); i > 0; --i) path += (path.empty() ? "" : "/") + keys[Pick(keys.size())];
    return path;
}

std::string ProtocolFuzz::RoomPath(const std::string& room) {
    static const std::vector<std::string> modes = {"teamsoccer", "dodgeball", "lastmanstanding", "tutorial", "nomode"};
    static const std::vector<std::string> seats = {"0", "1", "2", "3", "5", "6", "99", "-1", "x", "1000000000", ""};
    static const std::vector<std::string> tails = {"inputStream", "inputStream/direction", "inputStream/direction/x",
                                                   "inputEvents", "inputEvents/0", "inputEvents/1", "inputEvents/7",
                                                   "inputEvents/-1", "inputEvents/x", "dynamic", "uid", ""};
    // The real room mostly; made-up ones and other modes' too.
    std::string base = !room.empty() && Pick(3) ? room : "game_rooms/v5/" + modes[Pick(modes.size())] + "/" + (Pick(2) ? "madeup" + std::to_string(Pick(100)) : RandomBytes(12));
    switch (Pick(8)) {
        case 0: return base;
        case 1: return base + "/players";
        case 2: return base + "/" + (Pick(2) ? "ball" : "gameEvents/0");
        default: {
            const std::string tail = tails[Pick(tails.size())];
            return base + "/players/" + seats[Pick(seats.size())] + (tail.empty() ? "" : "/" + tail);
        }
    }
}

json ProtocolFuzz::RandomJson(int depth) {
    switch (depth <= 0 ? Pick(5) : Pick(7)) {
        case 0: return nullptr;
        case 1: return Pick(2) == 1;
        case 2: return static_cast<std::int64_t>(rng_()) - (1ll << 31);
        case 3: return std::uniform_real_distribution<double>(-1e9, 1e9)(rng_);
        case 4: return RandomBytes();
        case 5: {
            json a = json::array();
            for (std::size_t i = Pick(4); i > 0; --i) a.push_back(RandomJson(depth - 1));
            return a;
        }
        default: {
            json o = json::object();
            for (std::size_t i = Pick(4); i > 0; --i) o[Pick(3) ? RandomBytes() : "k" + std::to_string(i)] = RandomJson(depth - 1);
            return o;
        }
    }
}

json ProtocolFuzz::Template(const std::string& userId) {
    static const std::vector<std::string> ops = {"signIn", "get", "set", "update", "push", "query", "subscribe",
                                                 "unsubscribe", "call", "setDisplayName", "nope"};
    // Negative ids: never one of the test client's own requests.
    json m = {{"id", Pick(3) ? json(-1 - static_cast<int>(Pick(1000))) : RandomJson(1)}, {"op", ops[Pick(ops.size())]}};
    if (Pick(4)) m["path"] = RandomPath(userId);
    if (Pick(2)) m["value"] = RandomJson(3);
    if (Pick(3) == 0) m["sub"] = Pick(2) ? json(static_cast<int>(Pick(50))) : RandomJson(1);
    if (Pick(3) == 0) m["child"] = Pick(2) ? json("state") : RandomJson(1);
    if (Pick(3) == 0) m["equalTo"] = RandomJson(1);
    if (Pick(3) == 0) m["name"] = Pick(2) ? json("getTime") : RandomJson(1);
    if (Pick(5) == 0) m["token"] = RandomJson(1);
    if (Pick(5) == 0) m["displayName"] = RandomJson(1);
    return m;
}

std::string ProtocolFuzz::Mutate(std::string s) {
    for (std::size_t n = Pick(4) + 1; n > 0 && !s.empty(); --n) {
        const std::size_t at = Pick(s.size());
        switch (Pick(3)) {
            case 0: s.erase(at, 1); break;
            case 1: s.insert(at, 1, "{}[]\",:0\\"[Pick(10)]); break;
            default: s[at] = static_cast<char>(Pick(95) + 32); break;
        }
    }
    return s;
}

std::string ProtocolFuzz::Nested(std::size_t depth) {
    // Only arrays, only objects, or both in turns chosen at random; a leaf at the bottom.
    const std::size_t kind = Pick(3);
    std::string open, close;
    open.reserve(depth * 5);
    for (std::size_t i = 0; i < depth; ++i) {
        if (kind == 0 || (kind == 2 && Pick(2))) {
            open += '[';
            close += ']';
        } else {
            open += R"({"a":)";
            close += '}';
        }
    }
    std::reverse(close.begin(), close.end());
    return open + (Pick(2) ? "1" : "\"x\"") + close;
}

std::string ProtocolFuzz::Sized(const std::string& userId, const std::string& room) {
    // Just under, at, and just over the limit, and far over it.
    static const std::vector<long> offsets = {-4096, -200, -17, -1, 0, 1, 64, 4096, 64 * 1024, 1024 * 1024};
    const long offset = offsets[Pick(offsets.size())];
    const std::size_t target = static_cast<std::size_t>(static_cast<long>(maxMessageBytes_) + offset);
    const std::string path = Pick(2) || room.empty() ? "user_data/v1/" + userId + "/big" : RoomPath(room);
    static const std::vector<std::string> ops = {"set", "push", "update", "get", "nope"};
    const std::string op = ops[Pick(ops.size())];
    std::string head = R"({"id":-9,"op":")" + op + R"(","path":")" + path + R"(","value":)";
    const bool asText = op != "update" && Pick(2);
    head += asText ? "\"" : "{\"k\":[";
    const std::string tail = asText ? "\"}" : "]}}";
    if (head.size() + tail.size() >= target) return head + tail;
    std::string fill;
    const std::size_t n = target - head.size() - tail.size();
    if (asText) {
        fill.assign(n, 'x');
    } else {
        // Numbers, "1," at a time; an odd length ends on a plain digit.
        fill.reserve(n);
        while (fill.size() + 2 < n) fill += "1,";
        while (fill.size() < n) fill += '1';
    }
    return head + fill + tail;
}

std::string ProtocolFuzz::RoomMessage(const std::string& userId, const std::string& room) {
    static const std::vector<std::string> ops = {"get", "set", "update", "push", "query", "subscribe", "unsubscribe", "call"};
    const std::string op = ops[Pick(ops.size())];
    json m = {{"id", -1 - static_cast<int>(Pick(1000))}, {"op", op}};
    const std::string path = RoomPath(room);
    if (op == "call") {
        static const std::vector<std::string> names = {"findWaitingGameRoom", "leaveGameRoom", "getTime"};
        m["name"] = names[Pick(names.size())];
        // Mode 2 is the tutorial's, which has no online rooms; 9 is no mode at all.
        static const std::vector<json> modes = {0, 1, 2, 3, 9, -1, "1", nullptr};
        m["param"] = Pick(2) ? json{{"mode", modes[Pick(modes.size())]}, {"seat", Pick(2) ? json::object() : RandomJson(2)}}
                             : json{{"path", path}};
        return m.dump();
    }
    m["path"] = path;
    switch (Pick(6)) {
        case 0: m["value"] = {{"direction", {{"x", std::uniform_real_distribution<double>(-2, 2)(rng_)}, {"y", 0.5}}}}; break;
        case 1: m["value"] = {{"type", static_cast<int>(Pick(6))}, {"json", R"({"type":2})"}}; break;
        case 2: m["value"] = std::string(Pick(60 * 1024), 'v'); break;  // the biggest a message still carries
        case 3: m["value"] = {{"players/0/inputStream", {{"direction", {{"x", 1}, {"y", 0}}}}}, {"ownerId", userId}}; break;
        default: m["value"] = RandomJson(3); break;
    }
    if (op == "subscribe" || op == "unsubscribe") m["sub"] = static_cast<int>(Pick(8));
    if (op == "subscribe" && Pick(2)) m["deltas"] = true;
    if (op == "query") m["child"] = Pick(2) ? "state" : "uid", m["equalTo"] = RandomJson(1);
    return m.dump();
}

std::string Head(const std::string& message, std::size_t n) {
    return message.size() <= n ? message : message.substr(0, n) + "... (" + std::to_string(message.size()) + " bytes)";
}

namespace {

// A connection that signs in again with the same account whenever the server ends it.
struct FuzzDevice {
    explicit FuzzDevice(std::string url) : url_(std::move(url)) {}
    bool Open(const std::string& token = "") {
        client = std::make_unique<TestClient>(url_);
        const json answer = client->SignIn(token);
        if (!answer.is_object() || !answer.value("ok", false)) return false;  // null: no answer at all
        userId = answer["result"].value("userId", "");
        if (token.empty()) this->token = answer["result"].value("token", "");
        return true;
    }
    std::unique_ptr<TestClient> client;
    std::string userId, token, url_;
};

}  // namespace

FuzzReport RunFuzz(const std::string& url, const std::function<bool()>& serverRunning, ProtocolFuzz& fuzz, int messages,
                   int checkEvery, double giveUpAfterMs) {
    using Clock = std::chrono::steady_clock;
    FuzzReport report;
    FuzzDevice device(url), good(url);
    if (!device.Open() || !good.Open()) {
        report.fell = true;
        report.fellMessage = "(the fuzz's devices could not sign in)";
        return report;
    }
    // A seat in a real room, so its own input paths are writable.
    std::string room;
    if (auto found = device.client->Request("call", {{"name", "findWaitingGameRoom"}, {"param", {{"mode", 1}, {"seat", json::object()}}}});
        found && found->value("ok", false))
        room = (*found)["result"]["data"].value("path", "");
    const auto fall = [&](int after, const std::string& message) {
        report.fell = true;
        report.fellAfter = after;
        report.fellMessage = Head(message);
    };
    for (int i = 1; i <= messages; ++i) {
        const std::string message = fuzz.Message(device.userId, room);
        const auto sent = Clock::now();
        device.client->SendRaw(message);
        const auto answer = device.client->Request("call", {{"name", "getTime"}});
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
        ++report.sent;
        if (ms > report.longestStallMs) {
            report.longestStallMs = ms;
            report.longestStallMessage = Head(message);
        }
        if (ms > giveUpAfterMs) return report;  // stuck that long already: the rest would only add time
        if (!answer) {
            // Closed (or no answer in the client's patience): the server may end a connection, but
            // it must still be there to take the next one.
            ++report.closes;
            if (!serverRunning() || !device.Open(device.token)) return fall(i, message), report;
        }
        if (i % checkEvery && i != messages) continue;
        auto time = good.client->Request("call", {{"name", "getTime"}});
        if (!time || !time->value("ok", false)) {
            ++report.goodUnanswered;
            if (!serverRunning() || !good.Open(good.token)) return fall(i, message), report;
        }
    }
    return report;
}

}  // namespace velkor::testing
