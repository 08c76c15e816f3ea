#pragma once

#include "arbiter/records/record_enums.h"
#include "core/json/json_form.h"
#include "engine/log/log.h"

#include <concepts>
#include <memory>
#include <string>

namespace Velkor {

// A typed event record names its code in `kType`; its constructor sets `type` to it.
template <class E, class Code>
concept TypedRecordOf = requires(const E& e) {
    { E::kType } -> std::convertible_to<Code>;
    { e.type } -> std::convertible_to<Code>;
};

namespace envelope_detail {

template <class Envelope, class E>
std::shared_ptr<Envelope> Wrap(const E& event) {
    auto envelope = std::make_shared<Envelope>();
    envelope->type = event.type;
    AppendJsonText(envelope->json, event);
    return envelope;
}

template <class E, class Envelope>
std::shared_ptr<E> Unwrap(const Envelope& envelope, const char* tag) {
    if (envelope.type != E::kType) {
        engine::Log::Error("[{0}:Parse] The envelope holds {1}, not {2}.", tag,
                           engine::EnumToString(envelope.type), engine::EnumToString(E::kType));
        return nullptr;
    }
    return ParseRecord<E>(envelope.json);
}

}  // namespace envelope_detail

// The envelope of one match event: which typed record, and that record's JSON text.
struct GameEventData {
    GameEventType type = GameEventType::State;
    std::string json;

    template <TypedRecordOf<GameEventType> E>
    static std::shared_ptr<GameEventData> From(const E& event) {
        return envelope_detail::Wrap<GameEventData>(event);
    }

    // The carried record; null when it is not an E or its text does not read.
    template <TypedRecordOf<GameEventType> E>
    std::shared_ptr<E> Parse() const {
        return envelope_detail::Unwrap<E>(*this, "GameEventData");
    }
};
VELKOR_RECORD(GameEventData, type, json)

// The envelope of one input event, the same way.
struct PlayerInputEventData {
    PlayerInputEventType type = PlayerInputEventType::Capture;
    std::string json;

    template <TypedRecordOf<PlayerInputEventType> E>
    static std::shared_ptr<PlayerInputEventData> From(const E& event) {
        return envelope_detail::Wrap<PlayerInputEventData>(event);
    }

    template <TypedRecordOf<PlayerInputEventType> E>
    std::shared_ptr<E> Parse() const {
        return envelope_detail::Unwrap<E>(*this, "PlayerInputEventData");
    }
};
VELKOR_RECORD(PlayerInputEventData, type, json)

}  // namespace Velkor
