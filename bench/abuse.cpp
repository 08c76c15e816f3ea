#include "bench/abuse.h"

#include "bench/raw_device.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

namespace velkor::bench {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// The abuser's own address: the server counts it apart from the good devices on 127.0.0.1.
constexpr const char* kSource = "127.0.0.2";
constexpr auto kPatience = 10s;
constexpr int kMaxReconnects = 5000;

struct Account {
    std::string userId, token;
};

void Tally(const std::string& text, AbuseTally& t) {
    // Answers are small; events (which carry no "ok") are not counted.
    if (text.size() > 4096) return;
    if (text.find("\"ok\":true") != std::string::npos) {
        ++t.accepted;
    } else if (text.find("\"ok\":false") != std::string::npos) {
        t.Refused(text);
    }
}

// Connects and signs in as `account` (a new account when it has none yet).
bool SignIn(RawDevice& d, std::uint16_t port, Account& account, AbuseTally& t) {
    if (!d.Connect(port, kSource)) {
        ++t.connectFailures;
        return false;
    }
    json request = {{"id", 1}, {"op", "signIn"}};
    if (!account.token.empty()) request["token"] = account.token;
    const auto answer = d.Request(request.dump(), 1, kPatience);
    if (!answer) {
        ++t.closedByServer;
        d.Close();
        return false;
    }
    Tally(*answer, t);
    const json a = json::parse(*answer, nullptr, false);
    if (!a.is_object() || !a.value("ok", false)) return d.Close(), false;
    account.userId = a["result"].value("userId", "");
    if (account.token.empty()) account.token = a["result"].value("token", "");
    return true;
}

struct Seat {
    std::string room;
    int index = -1;
};

// A seat in a DodgeBall room: the good devices play TeamSoccer, so the abuser never takes theirs.
Seat TakeSeat(RawDevice& d, const Account& account) {
    Seat seat;
    const auto answer = d.Request(R"({"id":2,"op":"call","name":"findWaitingGameRoom","param":{"mode":3,"seat":{}}})", 2, kPatience);
    const json a = answer ? json::parse(*answer, nullptr, false) : json();
    if (!a.is_object() || !a.value("ok", false)) return seat;
    const json& data = a["result"]["data"];
    seat.room = data.value("path", "");
    const json& players = data["room"]["players"];
    for (std::size_t i = 0; players.is_array() && i < players.size(); ++i)
        if (players[i].value("uid", "") == account.userId) seat.index = static_cast<int>(i);
    return seat;
}

// Arrays `depth` deep around one number.
std::string Brackets(int depth) { return std::string(static_cast<std::size_t>(depth), '[') + "1" + std::string(static_cast<std::size_t>(depth), ']'); }

// 60 KB of text: with its message around it still under the server's 64 KB.
const std::string& Padding() {
    static const std::string pad(60 * 1024, 'x');
    return pad;
}

}  // namespace

void AbuseTally::Refused(const std::string& answer) {
    ++refused;
    if (answer.find("rate_limited") != std::string::npos) ++rateLimited;
    std::lock_guard lock(mutex_);
    if (firstRefusal_.empty()) firstRefusal_ = answer.substr(0, 200);
}

std::string AbuseTally::FirstRefusal() const {
    std::lock_guard lock(mutex_);
    return firstRefusal_;
}

const char* NameOf(Abuse abuse) {
    switch (abuse) {
        case Abuse::DeepValueAtOnce: return "deep value in one set";
        case Abuse::DeepValueInTenMessages: return "deep value in ten sets";
        case Abuse::PushesUnderRooms: return "60 KB pushes under rooms";
        case Abuse::OwnInputFlood: return "own input events flood";
        case Abuse::WholeTreeSubscriptions: return "30x256 game_rooms subs";
        case Abuse::IdleConnections: return "1,500 idle connections";
        case Abuse::SignUps: return "sign-ups in a loop";
    }
    return "?";
}

Abuser::Abuser(std::uint16_t port, Abuse abuse, std::chrono::seconds cap) : port_(port), abuse_(abuse), cap_(cap) {}

void Abuser::Start() {
    stop_ = false;
    until_ = std::chrono::steady_clock::now() + cap_;
    thread_ = std::thread([this] { Run(); });
}

void Abuser::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

bool Abuser::Going() const { return !stop_ && std::chrono::steady_clock::now() < until_; }

void Abuser::Run() {
    AbuseTally& t = tally_;
    Account account;
    RawDevice d;
    int reconnects = 0;
    // Opens the connection again after the server ended it; false once that is hopeless for now.
    const auto ensure = [&] {
        if (d.open()) return true;
        if (++reconnects > kMaxReconnects) return false;
        if (SignIn(d, port_, account, t)) return true;
        std::this_thread::sleep_for(50ms);  // refused or gone: don't spin
        return false;
    };
    std::int64_t id = 10;
    switch (abuse_) {
        case Abuse::DeepValueAtOnce: {
            const std::string value = Brackets(10000);
            for (int i = 0; i < 500 && Going(); ++i) {
                if (!ensure()) continue;
                ++id;
                const std::string text = R"({"id":)" + std::to_string(id) + R"(,"op":"set","path":"user_data/v1/)" + account.userId + R"(/deep","value":)" + value + "}";
                ++t.sent;
                if (auto answer = d.Request(text, id, 30s))
                    Tally(*answer, t);
                else
                    ++t.closedByServer, d.Close();
            }
            break;
        }
        case Abuse::DeepValueInTenMessages: {
            const std::string value = Brackets(1000);
            for (int round = 0; round < 100 && Going(); ++round) {
                std::string path = "/deep" + std::to_string(round);
                for (int k = 0; k < 10 && Going(); ++k) {
                    if (!ensure()) continue;
                    ++id;
                    const std::string text = R"({"id":)" + std::to_string(id) + R"(,"op":"set","path":"user_data/v1/)" + account.userId + path + R"(","value":)" + value + "}";
                    ++t.sent;
                    if (auto answer = d.Request(text, id, 30s))
                        Tally(*answer, t);
                    else
                        ++t.closedByServer, d.Close();
                    for (int level = 0; level < 1000; ++level) path += "/0";  // below what this one wrote
                }
            }
            break;
        }
        case Abuse::PushesUnderRooms:
        case Abuse::OwnInputFlood: {
            Seat seat;
            std::int64_t next = 0;  // the own seat's next input event
            const auto tally = [&](const std::string& m) {
                Tally(m, t);
                // Told which event the seat is at (a new match, a new seat): on from there.
                constexpr std::string_view kAt = "next input event is number ";
                if (const auto at = m.find(kAt); at != std::string::npos) next = std::atoll(m.c_str() + at + kAt.size());
            };
            for (std::int64_t n = 0; n < 20000 && Going(); ++n) {
                if (!d.open()) {
                    if (!ensure()) continue;
                    seat = TakeSeat(d, account);
                }
                const std::string room = seat.room.empty() ? "game_rooms/v5/dodgeball/none" : seat.room;
                const std::string own = room + "/players/" + std::to_string(std::max(seat.index, 0));
                std::string text;
                if (abuse_ == Abuse::OwnInputFlood) {
                    const json event = {{"type", 2}, {"json", json{{"type", 2}, {"pad", Padding()}}.dump()}};
                    text = json{{"id", ++id}, {"op", "set"}, {"path", own + "/inputEvents/" + std::to_string(next++)}, {"value", event}}.dump();
                } else {
                    static const char* const under[] = {"/inputStream", "/inputEvents/3", "", "/inputEvents"};
                    const std::string path = n % 4 == 2 ? "game_rooms/v5/teamsoccer/nosuch" + std::to_string(n % 1000) + "/players/0/inputEvents"
                                                        : own + under[n % 4];
                    text = json{{"id", ++id}, {"op", "push"}, {"path", path}, {"value", Padding()}}.dump();
                }
                ++t.sent;
                if (!d.Send(text) || !d.Drain(tally)) ++t.closedByServer;
            }
            break;
        }
        case Abuse::WholeTreeSubscriptions: {
            std::vector<RawDevice> all(30);
            const auto subscribe = [&](RawDevice& c) {
                for (int s = 0; s < 256; ++s) {
                    ++t.sent;
                    c.Send(R"({"id":)" + std::to_string(100 + s) + R"(,"op":"subscribe","sub":)" + std::to_string(s) + R"(,"path":"game_rooms"})");
                }
            };
            for (int sweep = 0; sweep < 100000 && Going(); ++sweep) {
                for (auto& c : all) {
                    if (c.open()) {
                        if (!c.Drain()) ++t.closedByServer;
                        continue;
                    }
                    if (++reconnects > kMaxReconnects) continue;
                    if (SignIn(c, port_, account, t)) subscribe(c);
                }
                std::this_thread::sleep_for(2ms);  // a sweep reads all 30; no need to spin between
            }
            break;
        }
        case Abuse::IdleConnections: {
            std::vector<RawDevice> all(1500);
            for (int sweep = 0; sweep < 100000 && Going(); ++sweep) {
                int opened = 0;
                for (auto& c : all) {
                    if (c.open()) {
                        if (!c.Drain()) ++t.closedByServer;
                        continue;
                    }
                    // At most a few hundred new ones a sweep: churn, not a connect storm.
                    if (opened >= 300 || ++reconnects > 20 * kMaxReconnects) continue;
                    ++opened;
                    ++t.sent;
                    if (c.ConnectTcp(port_, kSource))
                        ++t.accepted;
                    else
                        ++t.connectFailures;
                }
                std::this_thread::sleep_for(100ms);
            }
            break;
        }
        case Abuse::SignUps: {
            for (int i = 0; i < 20000 && Going(); ++i) {
                if (!d.open() && !d.Connect(port_, kSource)) {
                    ++t.connectFailures;
                    if (++reconnects > kMaxReconnects) break;
                    std::this_thread::sleep_for(50ms);
                    continue;
                }
                ++t.sent;
                ++id;
                if (auto answer = d.Request(R"({"id":)" + std::to_string(id) + R"(,"op":"signIn"})", id, kPatience))
                    Tally(*answer, t);
                else
                    ++t.closedByServer, d.Close();
            }
            break;
        }
    }
}

}  // namespace velkor::bench
