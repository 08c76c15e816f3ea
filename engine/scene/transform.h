#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace engine {

class GameObject;

// Position, rotation and scale of a scene object relative to its parent. Euler angles are in degrees
// and apply about z, then x, then y, so a yaw of a degrees turns +z towards +x (clockwise seen from
// above, the arena's heading convention).
class Transform {
public:
    explicit Transform(GameObject& owner) : gameObject_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *gameObject_; }

    glm::vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(glm::vec3 p) {
        localPosition_ = p;
        MarkWorldStale();
    }
    glm::vec3 localEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(glm::vec3 degrees);
    glm::quat localRotation() const { return localRotation_; }
    void SetLocalRotation(glm::quat q);
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 s) {
        localScale_ = s;
        MarkWorldStale();
    }

    glm::vec3 position() const { return World().position; }
    void SetPosition(glm::vec3 world);
    glm::quat rotation() const { return World().rotation; }
    void SetRotation(glm::quat world);
    glm::vec3 eulerAngles() const;  // world rotation as degrees in [0, 360)
    void SetEulerAngles(glm::vec3 degrees);
    glm::vec3 lossyScale() const { return World().lossyScale; }

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 TransformPoint(glm::vec3 local) const {
        const WorldPose& w = World();
        return w.position + w.linear * local;
    }
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    glm::vec3 TransformDirection(glm::vec3 local) const { return rotation() * local; }

    Transform* parent() const { return parent_; }
    // Re-parents; with worldPositionStays the world position and rotation are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<std::size_t>(index)); }
    Transform* root();

    static glm::quat EulerToQuat(glm::vec3 degrees);
    static glm::vec3 QuatToEuler(glm::quat q);

private:
    // The world pose, kept until this transform or one above it changes: physics and the pilots
    // read world positions many times per step, mostly of objects that did not move.
    struct WorldPose {
        glm::vec3 position{0.0f};
        glm::mat3 linear{1.0f};  // rotation and scale of every level, composed
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 lossyScale{1.0f};
    };
    const WorldPose& World() const {
        if (worldStale_) RefreshWorld();
        return world_;
    }
    void RefreshWorld() const;
    // A stale transform's whole subtree is stale too, so the walk stops at the first stale child.
    void MarkWorldStale() {
        if (worldStale_) return;
        worldStale_ = true;
        for (Transform* child : children_) child->MarkWorldStale();
    }

    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::vec3 localEuler_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable WorldPose world_;
    mutable bool worldStale_ = true;
};

}  // namespace engine
