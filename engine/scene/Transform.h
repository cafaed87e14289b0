// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Node;

enum class Space { Self, World };

// A node's place in the world: local position, rotation and scale relative to its parent, and the world
// values derived from them (cached, recomputed when an ancestor moves). Axes: right +x, up +y, forward +z.
class Transform {
public:
    explicit Transform(Node& node) : _node(&node) {}

    Vec3 LocalPosition() const { return _localPosition; }
    Quat LocalRotation() const { return _localRotation; }
    Vec3 LocalScale() const { return _localScale; }
    Vec3 LocalEulerAngles() const { return ToEulerDegrees(_localRotation); }
    void SetLocalPosition(Vec3 position);
    void SetLocalRotation(Quat rotation);
    void SetLocalScale(Vec3 scale);
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(EulerDegrees(degrees)); }

    Vec3 Position() const;
    Quat Rotation() const;
    Vec3 EulerAngles() const { return ToEulerDegrees(Rotation()); }
    // The world scale as far as a scale can be told apart from rotation (exact without skew).
    Vec3 LossyScale() const;
    void SetPosition(Vec3 position);
    void SetRotation(Quat rotation);
    void SetEulerAngles(Vec3 degrees) { SetRotation(EulerDegrees(degrees)); }
    void SetPositionAndRotation(Vec3 position, Quat rotation);

    Vec3 Forward() const { return Rotation() * kForward; }
    Vec3 Right() const { return Rotation() * kRight; }
    Vec3 Up() const { return Rotation() * kUp; }

    const Mat4& LocalToWorld() const;
    Mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
    Vec3 TransformPoint(Vec3 local) const { return Vec3(LocalToWorld() * Vec4(local, 1.0f)); }
    Vec3 InverseTransformPoint(Vec3 world) const { return Vec3(WorldToLocal() * Vec4(world, 1.0f)); }
    Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return glm::inverse(Rotation()) * world; }

    void Translate(Vec3 offset, Space space = Space::Self);
    // Turns by Euler angles in degrees, about the node's own axes (Self) or the world's.
    void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
    void RotateAround(Vec3 point, Vec3 axis, float degrees);
    // Turns the node so its forward points at `target`.
    void LookAt(Vec3 target, Vec3 up = kUp);

    // True once the world pose changed since the flag was last cleared (by physics sync and the renderer).
    bool HasChanged() const { return _changed; }
    void ClearChanged() { _changed = false; }

private:
    friend class Node;
    void MarkDirty();
    void Recompute() const;

    Node* _node;
    Vec3 _localPosition{0.0f};
    Quat _localRotation = kIdentity;
    Vec3 _localScale{1.0f};

    mutable bool _dirty = true;
    mutable Mat4 _localToWorld{1.0f};
    mutable Vec3 _worldPosition{0.0f};
    mutable Quat _worldRotation = kIdentity;
    bool _changed = true;
};

}  // namespace engine
