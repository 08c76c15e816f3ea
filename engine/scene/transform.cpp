/*
 * Converts between Euler angles and quaternions, and keeps each transform's local pose, cached
 * world pose and place in the parent tree consistent. Setters write local values and mark the
 * subtree stale; the next world read rebuilds the cache through RefreshWorld. World-space setters
 * are first turned into local values through the parent, so the world pose is always derived and
 * never set directly.
 */
#include "engine/scene/transform.h"

#include "engine/math/angles.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <cmath>

namespace engine {

glm::quat Transform::EulerToQuat(glm::vec3 degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 Transform::QuatToEuler(glm::quat q) {
    // Inverse of EulerToQuat (R = Ry * Rx * Rz).
    const glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    // The third column of R is (sin y cos x, -sin x, cos y cos x), which gives sin x here and y
    // below. The clamp keeps rounding from handing asin a value beyond 1, which would yield NaN.
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Within about 0.8 degrees of straight up or down, y and z turn about the same axis and
        // can't be told apart. All of the turn goes to y: (90, 50, 20) comes back as about (90,
        // 30, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
    // Stored as given, so 370 reads back as 370; angles derived from a quaternion come back
    // wrapped.
    localEuler_ = degrees;
    localRotation_ = EulerToQuat(degrees);
    MarkWorldStale();
}

void Transform::SetLocalRotation(glm::quat q) {
    // The matrix conversion assumes unit length, so drift from repeated products must be removed
    // here.
    localRotation_ = glm::normalize(q);
    localEuler_ = QuatToEuler(localRotation_);
    MarkWorldStale();
}

void Transform::RefreshWorld() const {
    glm::mat3 local = glm::mat3_cast(localRotation_);  // R * S: each column scaled
    local[0] *= localScale_.x;
    local[1] *= localScale_.y;
    local[2] *= localScale_.z;
    if (parent_) {
        // World() refreshes a stale parent first, so the climb ends at the nearest level that is
        // up to date.
        const WorldPose& up = parent_->World();
        world_.position = up.position + up.linear * localPosition_;
        // linear holds the full product of rotations and scales, including the shear a rotated
        // child gets under an unevenly scaled parent. rotation and lossyScale are composed
        // separately and leave that shear out.
        world_.linear = up.linear * local;
        world_.rotation = up.rotation * localRotation_;
        world_.lossyScale = up.lossyScale * localScale_;
    } else {
        world_ = {localPosition_, local, localRotation_, localScale_};
    }
    worldStale_ = false;
}

glm::mat4 Transform::localToWorldMatrix() const {
    const WorldPose& w = World();
    glm::mat4 m(w.linear);
    m[3] = glm::vec4(w.position, 1.0f);
    return m;
}

void Transform::SetPosition(glm::vec3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    MarkWorldStale();
}

void Transform::SetRotation(glm::quat world) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }

void Transform::SetEulerAngles(glm::vec3 degrees) {
    // For a root, world and local angles are the same, so they are kept as given instead of
    // passing through a quaternion.
    if (!parent_) {
        SetLocalEulerAngles(degrees);
        return;
    }
    SetRotation(EulerToQuat(degrees));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    const Transform* chain[64];
    int depth = 0;
    for (const Transform* t = this; t && depth < 64; t = t->parent_) chain[depth++] = t;
    glm::vec3 p = world;
    // Undoes one level at a time, outermost first. With position (1, 0, 0), scale 2 and no
    // rotation, world (5, 0, 0) becomes (2, 0, 0).
    for (int i = depth - 1; i >= 0; --i) {
        const Transform* t = chain[i];
        p = (glm::inverse(t->localRotation_) * (p - t->localPosition_)) / t->localScale_;
    }
    return p;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // Read before the links change, as afterwards these would give the pose under the new parent.
    // Scale is not carried over: the local scale stays, so lossyScale may change.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const bool wasActive = gameObject_->activeInHierarchy();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    MarkWorldStale();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
    // Moving under an inactive parent disables the subtree, and out of one enables it.
    if (gameObject_->activeInHierarchy() != wasActive) gameObject_->world().OnActiveChanged(gameObject_);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

}  // namespace engine
