#pragma once

#include "arbiter/records/ball_data.h"
#include "core/types/game_enums.h"
#include "engine/scene/component.h"
#include "view/match/step_smoother.h"

#include <glm/glm.hpp>

#include <string>

namespace engine {
class GameObject;
class Light;
class MeshRenderer;
class TrailRenderer;
}  // namespace engine

namespace Velkor {

class GameManagerView;

// The ball as the room shows it: white when free (on a dark shadow, so it stands off the white
// lines), its holder's colour when held with a ring marking the holder, hot with a long trail when
// shot.
class BallView : public engine::Component {
public:
    GameManagerView* gameManager = nullptr;
    glm::vec4 neutralColor{1.0f};
    engine::MeshRenderer* body = nullptr;
    engine::MeshRenderer* arrowSpriteRenderer = nullptr;
    engine::Light* light = nullptr;
    engine::TrailRenderer* trail = nullptr;
    engine::GameObject* holderMarker = nullptr;  // a bright ring under the ship that holds the ball

    BallState ballState = BallState::None;
    std::string capturedByUid;
    glm::vec3 velocity{0.0f};
    glm::vec3 initialScale{1.0f};
    float initialLightRange = 12.0f, initialLightIntencity = 1.5f, initialTrailWidth = 1.6f;

    void Start() override;
    void Reset();
    // Takes the record over; a record with no state (or none) leaves the view as it is.
    void Follow(const BallData* record);
    void SetColor(glm::vec4 c);
    glm::vec4 color() const { return color_; }
    // A free ball this fast was shot: it looks dangerous until it slows down.
    bool shot() const;
    glm::vec3 shownPosition() const;

    static constexpr float kShotSpeed = 25.0f;

private:
    void MarkHolder(const class PlayerView* holder);
    glm::vec4 color_{1.0f};
    StepSmoother smoothed_;
};

}  // namespace Velkor
