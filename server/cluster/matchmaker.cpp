/*
 * Each cluster decision becomes one Redis command here, and nothing Redis answers is used before
 * its shape is checked. TakeSeat sends a fresh ticket along with the request, so the script can
 * store it with the seat it picks; Redeem later takes that ticket out of Redis and splits its text
 * back into four names. Names are checked on the way out and again on the way back, because they
 * become parts of keys and of space-separated tickets.
 */
#include "server/cluster/matchmaker.h"

#include "server/cluster/cluster_scripts.h"
#include "store/sqlite/push_key.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <vector>

namespace Velkor::server {
namespace {

constexpr std::size_t kMaxNameBytes = 64;
constexpr std::size_t kRoomIdLength = 20;
constexpr std::size_t kTicketLength = 43;  // 256 random bits

// Hands back the very string it was given, so it can wrap an argument inside a command's list. A
// bad name throws while that list is being built, before anything is sent.
const std::string& CheckedName(const std::string& name, const char* what) {
    if (!Matchmaker::IsName(name)) throw std::invalid_argument(std::string(what) + " is not a valid name");
    return name;
}

const std::string& TextOf(const RedisReply& reply) {
    if (reply.kind != RedisReply::Kind::Text) throw std::runtime_error("Redis answered matchmaking with no text");
    return reply.text;
}

}  // namespace

std::string AnnouncedUrl(const RedisReply& announcement) {
    if (announcement.kind != RedisReply::Kind::Text) return {};
    // The last argument turns parse exceptions off: malformed text gives a discarded value, which
    // fails is_object below and ends as an empty URL.
    const auto json = nlohmann::json::parse(announcement.text, nullptr, false);
    if (!json.is_object() || !json.contains("url") || !json["url"].is_string()) return {};
    const std::string url = json["url"].get<std::string>();
    constexpr std::size_t kMaxUrlBytes = 256;  // what a device takes
    return url.size() <= kMaxUrlBytes && (url.starts_with("ws://") || url.starts_with("wss://")) ? url : std::string();
}

bool Matchmaker::IsName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameBytes) return false;
    // No space or colon gets through, so a name can't shift the fields of a ticket or the sections
    // of a key. The cast matters because isalnum is undefined for negative chars.
    for (const char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
    return true;
}

ClusterSeat Matchmaker::TakeSeat(const std::string& account, const std::string& mode, int capacity) {
    if (capacity < 1 || capacity > 64) throw std::invalid_argument("a room holds 1 to 64 seats");
    ClusterSeat seat;
    seat.ticket = RandomIdentifier(kTicketLength);
    // The "0" tells EVAL that no key names follow, so every value reaches the script in ARGV, in
    // the order it expects.
    const auto reply = redis_.Command({"EVAL", kTakeSeatScript, "0", CheckedName(account, "the account"),
                                       CheckedName(mode, "the mode"), std::to_string(capacity),
                                       RandomIdentifier(kRoomIdLength), seat.ticket, std::to_string(kTicketMs)});
    if (reply.kind != RedisReply::Kind::Array || reply.elements.size() < 3 ||
        reply.elements[2].kind != RedisReply::Kind::Integer)
        throw std::runtime_error("Redis answered matchmaking in a shape of its own");
    seat.room = TextOf(reply.elements[0]);
    seat.node = TextOf(reply.elements[1]);
    seat.newRoom = reply.elements[2].integer == 1;
    // A nil in a script's table ends the array there, so the announcement may be absent. nodeUrl
    // then stays empty and the caller decides whether it needs one.
    if (reply.elements.size() > 3) seat.nodeUrl = AnnouncedUrl(reply.elements[3]);
    if (!IsName(seat.room) || !IsName(seat.node)) throw std::runtime_error("Redis answered matchmaking with a bad name");
    return seat;
}

bool Matchmaker::Leave(const std::string& account, const std::string& room) {
    const auto reply = redis_.Command(
        {"EVAL", kLeaveScript, "0", CheckedName(account, "the account"), CheckedName(room, "the room")});
    return reply.kind == RedisReply::Kind::Integer && reply.integer == 1;
}

void Matchmaker::StopOffering(const std::string& room) {
    redis_.Command({"EVAL", kStopOfferingScript, "0", CheckedName(room, "the room")});
}

void Matchmaker::SeatComputers(const std::string& room, int computers) {
    if (computers < 0 || computers > 64) throw std::invalid_argument("a room holds 0 to 64 computer players");
    redis_.Command({"EVAL", kSeatComputersScript, "0", CheckedName(room, "the room"), std::to_string(computers)});
}

void Matchmaker::CloseRoom(const std::string& room) {
    redis_.Command({"EVAL", kCloseRoomScript, "0", CheckedName(room, "the room")});
}

std::optional<TicketSeat> Matchmaker::Redeem(const std::string& ticket) {
    if (!IsName(ticket)) return std::nullopt;
    // GETDEL reads and removes in one step, so of two nodes shown the same ticket only one gets
    // the seat. The ticket is spent even if the checks below or the caller then reject it.
    const auto reply = redis_.Command({"GETDEL", "velkor:ticket:" + ticket});
    if (reply.kind != RedisReply::Kind::Text) return std::nullopt;
    // Four names, one space between each: anything else is not a ticket this cluster gave.
    std::vector<std::string> parts;
    // Stops at a fifth part, enough to prove the text wrong: "a b c d" gives 4 parts, "a b c d e"
    // gives 5 and is refused. Two spaces in a row give an empty part, which IsName refuses.
    for (std::size_t from = 0; parts.size() <= 4;) {
        const auto space = std::min(reply.text.find(' ', from), reply.text.size());
        parts.push_back(reply.text.substr(from, space - from));
        if (space == reply.text.size()) break;
        from = space + 1;
    }
    if (parts.size() != 4) return std::nullopt;
    for (const auto& part : parts)
        if (!IsName(part)) return std::nullopt;
    return TicketSeat{parts[0], parts[1], parts[2], parts[3]};
}

}  // namespace Velkor::server
