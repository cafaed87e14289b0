// SPDX-License-Identifier: MIT
#include "engine/scene/Transform.h"

#include "engine/scene/Node.h"

namespace engine {

// Keeps a node's local pose and works out its world pose on demand. The setters write local values
// and call MarkDirty, which flags the node and its descendants; the world getters call Recompute
// only when that flag is set. Recompute asks the parent's getters, so stale ancestors are
// refreshed from the top down. The world-space setters first convert into the parent's space, so
// the local values stay the only source.
void Transform::MarkDirty() {
    // The walk goes all the way down: a descendant's changed flag may have been cleared on its own.
    _changed = true;
    _dirty = true;
    for (Node* child : _node->Children()) child->GetTransform().MarkDirty();
}

void Transform::Recompute() const {
    const Mat4 local = glm::translate(Mat4{1.0f}, _localPosition) * glm::mat4_cast(_localRotation) *
                       glm::scale(Mat4{1.0f}, _localScale);
    if (const Node* parent = _node->Parent()) {
        const Transform& p = parent->GetTransform();
        _localToWorld = p.LocalToWorld() * local;
        // Composed from rotations rather than taken out of the matrix, where the scale is mixed
        // in.
        _worldRotation = glm::normalize(p.Rotation() * _localRotation);
    } else {
        _localToWorld = local;
        _worldRotation = _localRotation;
    }
    _worldPosition = Vec3(_localToWorld[3]);
    _dirty = false;
}

void Transform::SetLocalPosition(Vec3 position) {
    _localPosition = position;
    MarkDirty();
}

void Transform::SetLocalRotation(Quat rotation) {
    _localRotation = glm::normalize(rotation);
    MarkDirty();
}

void Transform::SetLocalScale(Vec3 scale) {
    _localScale = scale;
    MarkDirty();
}

Vec3 Transform::Position() const {
    if (_dirty) Recompute();
    return _worldPosition;
}

Quat Transform::Rotation() const {
    if (_dirty) Recompute();
    return _worldRotation;
}

const Mat4& Transform::LocalToWorld() const {
    if (_dirty) Recompute();
    return _localToWorld;
}

Vec3 Transform::LossyScale() const {
    const Mat4& m = LocalToWorld();
    // The first three columns are the local axes carried into the world, so their lengths are the
    // scales. A length has no sign: a scale of -2 reads as 2.
    return {glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))};
}

void Transform::SetPosition(Vec3 position) {
    if (const Node* parent = _node->Parent()) {
        _localPosition = parent->GetTransform().InverseTransformPoint(position);
    } else {
        _localPosition = position;
    }
    MarkDirty();
}

void Transform::SetRotation(Quat rotation) {
    if (const Node* parent = _node->Parent()) {
        // Takes the parent's turn off from the left: under a parent turned 90 degrees about up, a
        // wanted 120 about up is stored as 30.
        _localRotation = glm::normalize(glm::inverse(parent->GetTransform().Rotation()) * rotation);
    } else {
        _localRotation = glm::normalize(rotation);
    }
    MarkDirty();
}

void Transform::SetPositionAndRotation(Vec3 position, Quat rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

void Transform::Translate(Vec3 offset, Space space) {
    SetPosition(Position() + (space == Space::Self ? Rotation() * offset : offset));
}

void Transform::Rotate(Vec3 eulerDegrees, Space space) {
    const Quat turn = EulerDegrees(eulerDegrees);
    if (space == Space::Self) {
        // A turn on the right acts about the node's own axes; on the left, as below, about the
        // world's.
        SetLocalRotation(_localRotation * turn);
    } else {
        SetRotation(turn * Rotation());
    }
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
    const Quat turn = AngleAxis(degrees, axis);
    SetPosition(point + turn * (Position() - point));
    SetRotation(turn * Rotation());
}

void Transform::LookAt(Vec3 target, Vec3 up) {
    const Vec3 direction = target - Position();
    // A target at the node's own position gives no direction, so the rotation is kept.
    if (glm::length(direction) < 1e-9f) return;
    SetRotation(LookRotation(direction, up));
}

}  // namespace engine
