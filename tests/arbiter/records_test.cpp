/*
 * Pins the stored form of the match records: enum codes, member names, their order and their
 * defaults. Room, seat and event records are turned into JSON text and read back with ParseRecord.
 * Events take one more step: From wraps a typed record in an envelope holding its type and its
 * text, and Parse unwraps it only for the matching type. Much of the comparison is on exact text,
 * so renaming, reordering or adding a member shows up here as a change of format.
 */
#include "arbiter/records/game_events.h"
#include "arbiter/records/game_room_data.h"
#include "arbiter/records/player_input_events.h"
#include "engine/log/log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Velkor {
namespace {

using nlohmann::json;

template <class E>
std::vector<int> CodesOf() {
    // Returns the codes as plain ints, so one Case struct can hold the tables of different enums.
    return engine::EnumTableOf<E>().values;
}

TEST(RecordEnums, CodesAndNamesAreTheStoredOnes) {
    // Names and codes are listed side by side because both must stay put. Inserting an enumerator
    // in the middle shifts the codes after it and changes what already written numbers mean.
    struct Case {
        std::vector<std::string> names;
        std::vector<int> codes;
        std::vector<std::string> expectedNames;
        int firstCode;
    };
    const Case cases[] = {
        {engine::EnumNames<GameMode>(),
         CodesOf<GameMode>(),
         {"None", "LastManStanding", "TeamSoccer", "Tutorial", "DodgeBall", "TestLab", "Max"},
         -1},
        {engine::EnumNames<GameState>(),
         CodesOf<GameState>(),
         {"None", "Initializing", "Finding", "Waiting", "Ready", "CountDown", "Playing", "Win", "Defeat",
          "Draw", "Reset", "Goal", "Max"},
         -1},
        {engine::EnumNames<Team>(), CodesOf<Team>(), {"None", "Blue", "Red"}, -1},
        {engine::EnumNames<BallState>(), CodesOf<BallState>(), {"None", "Normal", "Captured", "Goal"}, -1},
        {engine::EnumNames<PlayerState>(),
         CodesOf<PlayerState>(),
         {"None", "Idle", "Capturing", "CaptureCooltime", "Shooting", "ShootCooltime", "Die", "NotPlaying",
          "Max"},
         -1},
        {engine::EnumNames<CharacterId>(),
         CodesOf<CharacterId>(),
         {"None", "Bomber", "Defender", "Cruiser", "Fighter", "Stealth", "Jumper"},
         -1},
        {engine::EnumNames<PlayerEffectId>(),
         CodesOf<PlayerEffectId>(),
         {"Invincibility", "Stealth", "Stun", "Root", "Channeling", "RootedChanneling", "Shield", "Blitz"},
         0},
        {engine::EnumNames<GameEventType>(),
         CodesOf<GameEventType>(),
         {"State", "PlayerDie", "Goal", "HitWall", "PlayerEffect", "Entity", "Shoot"},
         0},
        {engine::EnumNames<GameObjectType>(), CodesOf<GameObjectType>(), {"Laser", "Emp", "Bomb"}, 0},
        {engine::EnumNames<PlayerInputEventType>(),
         CodesOf<PlayerInputEventType>(),
         {"Capture", "Skill", "Ready"},
         0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.names, c.expectedNames);
        // Every table runs consecutively from its first code.
        std::vector<int> expectedCodes;
        // For GameMode the first code is -1, so None is -1, LastManStanding is 0 and TeamSoccer,
        // at index 2, is 1.
        for (std::size_t i = 0; i < c.expectedNames.size(); ++i)
            expectedCodes.push_back(c.firstCode + int(i));
        // Labelled with the second name, because the first is None in several of the tables and
        // would not tell them apart.
        EXPECT_EQ(c.codes, expectedCodes) << c.expectedNames[1];
    }
}

TEST(GameRoomDataForm, FreshRoomHasExactlyTheRoomMembers) {
    GameRoomData room;
    // Both time members are filled in yet are missing from the expected form below, which shows
    // that writing leaves them out whatever they hold.
    room.startAt = {{".sv", "timestamp"}};
    room.lastPing = 12345;
    const json expected = json::parse(R"({
        "id": "", "players": [], "ownerId": "", "mode": -1, "state": -1, "gameEvents": [],
        "ball": {"ballState": -1, "position": {"x": 0, "y": 0, "z": 0}, "velocity": {"x": 0, "y": 0, "z": 0},
                 "localScale": {"x": 1, "y": 1, "z": 1}, "capturedUid": ""}})");
    // Compares parsed values, so member order and 0 against 0.0 make no difference here; the exact
    // text of a seat is checked in FreshSeatForm.
    EXPECT_EQ(json::parse(ToJsonText(room)), expected);
    EXPECT_EQ(ToJson(room), expected);
}

TEST(GameRoomDataForm, OpaqueTimesAreNeverRead) {
    GameRoomData room;
    // The two times come as a number and as an object. Neither shape may make the read fail, and
    // neither value is kept.
    ASSERT_TRUE(TryFromJsonText(R"({"startAt": 1700000000, "lastPing": {"a": 1}, "id": "r"})", room));
    EXPECT_TRUE(room.startAt.is_null());
    EXPECT_TRUE(room.lastPing.is_null());
    EXPECT_EQ(room.id, "r");
}

TEST(GameRoomDataForm, AbsentLogsReadAsEmptyLists) {
    // A member missing from the text keeps the value its constructor gave it, so a partial record
    // is still usable.
    const auto room = ParseRecord<GameRoomData>(R"({"id":"r","players":[{"uid":"_ai_player_Vexbo"}]})");
    ASSERT_NE(room, nullptr);
    EXPECT_TRUE(room->gameEvents.empty());
    ASSERT_EQ(room->players.size(), 1u);
    const PlayerData& seat = *room->players[0];
    EXPECT_TRUE(seat.inputEvents.empty());
    // Everything else is the constructor's.
    EXPECT_EQ(seat.characterRank, 1);
    EXPECT_EQ(seat.team, Team::None);
    // The nested records exist even when the text omits them, so code can follow these pointers
    // directly. The exception is stats, which stays null until someone sets it and must be
    // checked.
    ASSERT_NE(seat.dynamic, nullptr);
    EXPECT_EQ(seat.dynamic->stats, nullptr);
    ASSERT_NE(seat.inputStream, nullptr);
    ASSERT_NE(room->ball, nullptr);
    EXPECT_EQ(room->ball->localScale, glm::vec3(1.0f));
}

TEST(GameRoomDataForm, FreshSeatForm) {
    // An exact text comparison, so it fixes the member order too. Whole floats are written without
    // a decimal part, a null stats is written as null and not left out, and rank starts at 1 while
    // the unset enums are -1.
    EXPECT_EQ(ToJsonText(PlayerData{}),
              R"({"ready":false,"uid":"","displayName":"","characterId":-1,"characterRank":1,"team":-1,)"
              R"("dynamic":{"playerState":-1,"position":{"x":0,"y":0,"z":0},"direction":{"x":0,"y":0},)"
              R"("currentSpeed":0,"skillGauge":0,"stats":null},"inputStream":{"direction":{"x":0,"y":0}},)"
              R"("inputEvents":[]})");
}

// A room in mid-match, as the arbiter would hold it.
std::shared_ptr<GameRoomData> MidMatchRoom() {
    // Nearly everything is given a value other than its default, so a member lost in writing or
    // reading shows up as a difference in the round trip.
    auto room = std::make_shared<GameRoomData>();
    room->id = "local_game_room_id";
    room->ownerId = "user-1";
    room->mode = GameMode::TeamSoccer;
    room->state = GameState::Waiting;
    room->ball->ballState = BallState::Captured;
    room->ball->position = {1.25f, 0.5f, -3.75f};
    // 0.1 and 12.3 have no exact binary form, so they also test that floats come back as the same
    // text.
    room->ball->velocity = {0.1f, 0.0f, 12.3f};
    room->ball->capturedUid = "user-1";
    // The second uid has Cyrillic letters, which takes text beyond ASCII through the writer and
    // the parser.
    for (const char* uid : {"user-1", "_ai_player_Ёжик"}) {
        auto seat = std::make_shared<PlayerData>();
        seat->uid = uid;
        seat->displayName = uid;
        seat->characterId = CharacterId::Jumper;
        seat->characterRank = 7;
        seat->team = Team::Red;
        seat->ready = true;
        seat->dynamic->playerState = PlayerState::Shooting;
        seat->dynamic->direction = {0.6f, -0.8f};
        seat->dynamic->currentSpeed = 4.5f;
        seat->dynamic->skillGauge = 0.33f;
        // Filled by position, so the order of the members matters: the last value, 6, is the one
        // read back as skillUsed.
        seat->dynamic->stats = std::make_shared<PlayerInGameStats>(PlayerInGameStats{1, 2, 3, 4, 5, 6});
        seat->inputStream->direction = {-1.0f, 0.25f};
        PlayerInputEventSkill skill;
        skill.target = {2, 0, 3};
        // Ready goes in before the skill event; the round trip test relies on finding the skill at
        // index 1.
        seat->inputEvents.push_back(PlayerInputEventData::From(PlayerInputEventReady{}));
        seat->inputEvents.push_back(PlayerInputEventData::From(skill));
        room->players.push_back(seat);
    }
    GameEventState state;
    state.state = GameState::Playing;
    GameEventGoal goal;
    goal.team = Team::Blue;
    room->gameEvents.push_back(GameEventData::From(state));
    room->gameEvents.push_back(GameEventData::From(goal));
    return room;
}

TEST(GameRoomDataForm, FullRoomRoundTrips) {
    const auto room = MidMatchRoom();
    const std::string text = ToJsonText(*room);
    const auto back = ParseRecord<GameRoomData>(text);
    ASSERT_NE(back, nullptr);
    // Writing the record that was read must give the same text again, so repeated saving does not
    // drift.
    EXPECT_EQ(ToJsonText(*back), text);
    EXPECT_EQ(ToJson(*back), ToJson(*room));

    ASSERT_EQ(back->players.size(), 2u);
    EXPECT_EQ(back->players[1]->uid, "_ai_player_Ёжик");
    EXPECT_EQ(back->players[1]->dynamic->stats->skillUsed, 6);
    // Reads a typed event out of the restored envelope, which shows that the inner text survived
    // being escaped inside the outer one.
    EXPECT_EQ(back->players[0]->inputEvents[1]->Parse<PlayerInputEventSkill>()->target, glm::vec3(2, 0, 3));
    EXPECT_EQ(back->gameEvents[0]->Parse<GameEventState>()->state, GameState::Playing);
}

TEST(GameEventForm, TypedRecordsWriteTheirTypeAndMembers) {
    // Only some members are set; the others show which defaults are written, such as the empty
    // attacker uid.
    GameEventPlayerDie die;
    die.playerUid = "victim";
    GameEventHitWall wall;
    wall.position = {1, 0, 2};
    wall.normal = {0, 0, -1};
    GameEventPlayerEffect effect;
    effect.playerUid = "p";
    effect.effectType = PlayerEffectId::Stun;
    effect.durationInSec = 1.5f;
    effect.creatorUid = "c";
    GameEventPlayerShoot shoot;
    shoot.playerUid = "s";
    // Input events number their types separately from game events, so type 0 is a capture here and
    // a state change there. The number means something only together with the list it came from.
    PlayerInputEventCapture capture;
    capture.capture = true;

    struct Case {
        std::string written;
        const char* expected;
    };
    const Case cases[] = {
        {ToJsonText(GameEventState{}), R"({"type":0,"state":-1})"},
        {ToJsonText(die), R"({"type":1,"playerUid":"victim","attackPlayerUid":""})"},
        {ToJsonText(GameEventGoal{}), R"({"type":2,"team":-1})"},
        {ToJsonText(wall), R"({"type":3,"position":{"x":1,"y":0,"z":2},"normal":{"x":0,"y":0,"z":-1}})"},
        {ToJsonText(effect),
         R"({"type":4,"playerUid":"p","effectType":2,"durationInSec":1.5,"creatorUid":"c"})"},
        {ToJsonText(GameEventEntity(3)),
         R"({"type":5,"playerUid":"","entityId":3,"enable":true,"objectType":0,"json":""})"},
        {ToJsonText(shoot), R"({"type":6,"playerUid":"s"})"},
        {ToJsonText(capture), R"({"type":0,"capture":true})"},
        {ToJsonText(PlayerInputEventSkill{}), R"({"type":1,"target":{"x":0,"y":0,"z":0}})"},
        {ToJsonText(PlayerInputEventReady{}), R"({"type":2})"},
        {ToJsonText(GameObjectBomb{}),
         R"({"owner":"","start":{"x":0,"y":0,"z":0},"end":{"x":0,"y":0,"z":0}})"},
    };
    // The expected member is a const char*, but written is a std::string, so this compares the
    // characters and not the pointers.
    for (const auto& c : cases) EXPECT_EQ(c.written, c.expected);
}

TEST(GameEventForm, DurationZeroAloneMeansRemoval) {
    struct Case {
        float duration;
        bool removal;
    };
    // Negative zero equals zero and so counts as removal, while -1 does not: the test is for
    // equality with zero, not for being at or below it.
    for (const auto& c : {Case{0.0f, true}, Case{-0.0f, true}, Case{-1.0f, false}, Case{2.5f, false}}) {
        GameEventPlayerEffect effect;
        effect.durationInSec = c.duration;
        // Goes through the envelope so that the rule is checked on a duration that has been
        // written as text and read back.
        const auto back = GameEventData::From(effect)->Parse<GameEventPlayerEffect>();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->IsRemoval(), c.removal) << c.duration;
    }
}

TEST(GameEventForm, EnvelopeCarriesTypeAndText) {
    GameEventPlayerDie die;
    die.playerUid = "a";
    die.attackPlayerUid = "b";
    // The type is stored twice, in the envelope and inside its text. The outer copy lets a reader
    // pick the record type before parsing the inner text.
    const auto envelope = GameEventData::From(die);
    EXPECT_EQ(envelope->type, GameEventType::PlayerDie);
    EXPECT_EQ(envelope->json, ToJsonText(die));
    // The inner record is a JSON string and not a nested object, hence the escaped quotes.
    EXPECT_EQ(ToJsonText(*envelope),
              R"({"type":1,"json":"{\"type\":1,\"playerUid\":\"a\",\"attackPlayerUid\":\"b\"}"})");

    const auto input = PlayerInputEventData::From(PlayerInputEventReady{});
    EXPECT_EQ(input->type, PlayerInputEventType::Ready);
    EXPECT_EQ(input->json, R"({"type":2})");
}

TEST(GameEventForm, ParsingRefusesTheWrongRecordOrBadText) {
    engine::LogCapture log;
    const auto goal = GameEventData::From(GameEventGoal{});
    // The envelope says Goal, so asking for a state record returns null and logs under the
    // envelope's own tag.
    EXPECT_EQ(goal->Parse<GameEventState>(), nullptr);
    EXPECT_TRUE(log.Contains("[GameEventData:Parse]"));

    GameEventData broken;
    // The type matches what is asked for, so these failures have to come from the text: first JSON
    // that is cut off, then complete JSON whose team is a name where a number code is stored.
    broken.type = GameEventType::Goal;
    broken.json = R"({"type":2,"team":)";
    EXPECT_EQ(broken.Parse<GameEventGoal>(), nullptr);
    broken.json = R"({"type":2,"team":"Red"})";
    EXPECT_EQ(broken.Parse<GameEventGoal>(), nullptr);

    PlayerInputEventData input;
    input.type = PlayerInputEventType::Capture;
    input.json = "";
    EXPECT_EQ(input.Parse<PlayerInputEventCapture>(), nullptr);
    // Three parse errors for the three bad texts. The mismatched type at the top adds none,
    // because it was refused before its text was parsed.
    EXPECT_EQ(log.Count("[JsonForm:ParseRecord]"), 3u);
}

TEST(GameEventForm, EntityPayloadIsDoublyNestedAndRoundTrips) {
    // Start and end differ in each coordinate that is not zero, so swapping the two would be
    // noticed.
    GameObjectLaser laser;
    laser.owner = "user-1";
    laser.start = {0.5f, 0, 1};
    laser.end = {10.25f, 0, -4};
    GameEventEntity entity(42);
    entity.playerUid = "user-1";
    // Stores the laser's type and text in the entity. ParseObject later relies on that type to
    // refuse a request for another kind.
    entity.SetObject(laser);

    GameRoomData room;
    // From takes the entity as it is now, with its payload, so SetObject has to come first.
    room.gameEvents.push_back(GameEventData::From(entity));
    const auto back = ParseRecord<GameRoomData>(ToJsonText(room));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->gameEvents.size(), 1u);

    // Envelope text holds the entity text, whose own json member holds the laser text.
    const json envelopeJson = json::parse(back->gameEvents[0]->json);
    EXPECT_EQ(envelopeJson["type"], 5);
    // Two parses are needed to reach the laser: one for the entity's text and another for the
    // string in its json member.
    EXPECT_EQ(json::parse(envelopeJson["json"].get<std::string>()), ToJson(laser));

    const auto parsed = back->gameEvents[0]->Parse<GameEventEntity>();
    ASSERT_NE(parsed, nullptr);
    EXPECT_EQ(parsed->entityId, 42);
    EXPECT_TRUE(parsed->enable);
    EXPECT_EQ(parsed->objectType, GameObjectType::Laser);
    const auto object = parsed->ParseObject<GameObjectLaser>();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(ToJsonText(*object), ToJsonText(laser));

    engine::LogCapture log;
    // The stored object is a laser, so asking for an Emp gives null and a log line, the same
    // contract as Parse on an envelope.
    EXPECT_EQ(parsed->ParseObject<GameObjectEmp>(), nullptr);
    EXPECT_TRUE(log.Contains("[GameEventEntity:ParseObject]"));
}

TEST(GameEventForm, RemovedEntityNeedsOnlyItsId) {
    GameEventEntity removed(7);
    // enable is true by default, so a removal has to clear it. No SetObject call is needed, and
    // reading the event still succeeds.
    removed.enable = false;
    const auto parsed = GameEventData::From(removed)->Parse<GameEventEntity>();
    ASSERT_NE(parsed, nullptr);
    EXPECT_EQ(parsed->entityId, 7);
    EXPECT_FALSE(parsed->enable);
    EXPECT_EQ(parsed->json, "");
}

}  // namespace
}  // namespace Velkor
