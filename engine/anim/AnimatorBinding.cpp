// SPDX-License-Identifier: MIT
#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/Skeleton.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {
// Resolves the names in a controller's clips to bone slots once, so that each step can work by
// index. Bind gives every distinct bone node used by a track or by the look-at one slot, records
// rest poses, marks which slots each layer animates and loads the parameter defaults. It sets
// _bound before calling BindBlendShapes and ResetPlay, because both read it. Rebind refreshes the
// skeleton first, since Bind asks it for bones.
Node* FindBelow(const Node& node, std::string_view name) {
    // Depth first: a child's whole subtree is searched before its next sibling, so among equal
    // names the first in that order wins. The starting node itself is not tested.
    for (Node* child : node.Children()) {
        if (child->Name() == name) return child;
        if (Node* found = FindBelow(*child, name)) return found;
    }
    return nullptr;
}

// The bones the look-at turns: they take part in every pose so that the turn never builds up over frames.
constexpr HumanBone kIkChain[] = {HumanBone::Spine,   HumanBone::Chest, HumanBone::UpperChest,
                                  HumanBone::Neck,    HumanBone::Head,  HumanBone::LeftEye,
                                  HumanBone::RightEye};
}  // namespace

// Leaves weights alone: they are counted by blend-shape slot, not by bone, and BindBlendShapes
// sizes them.
void Animator::Pose::Resize(std::size_t count) {
    positions.resize(count);
    rotations.resize(count);
}

void Animator::Rebind() {
    if (Skeleton* skeleton = GetComponent<Skeleton>()) skeleton->Rebind();
    // Without a controller the animator then stays unbound, and no stale binding can be used.
    _bound = nullptr;
    if (controller) Bind();
}

// The controller must not be null. Parameter values set by game code are lost, as each goes back
// to its default.
void Animator::Bind() {
    const AnimatorController& bound = *controller;
    _skeleton = GetComponent<Skeleton>();

    // A bone keeps the rest pose it had when first bound, whatever a previous controller left it in.
    std::vector<Ref<Node>> oldBones = std::move(_bones);
    Pose oldRest = std::move(_rest);
    _bones.clear();
    _boneNames.clear();
    // Slots are matched by node, so tracks of different clips that drive the same bone share one
    // slot.
    auto slotOf = [&](Node* node, std::string_view name) {
        for (std::size_t i = 0; i < _bones.size(); ++i) {
            if (_bones[i].Get() == node) return static_cast<int>(i);
        }
        _bones.emplace_back(node);
        _boneNames.emplace_back(name);
        return static_cast<int>(_bones.size()) - 1;
    };

    // Tracks of all clips lie end to end: clips with 3 and 2 tracks start at 0 and 3, so the
    // second clip's second track is entry 4.
    _trackSlots.clear();
    _clipTrackStart.clear();
    for (const auto& clip : bound.clips) {
        _clipTrackStart.push_back(static_cast<int>(_trackSlots.size()));
        for (const BoneTrack& track : clip->tracks) {
            Node* node = FindBelow(GetNode(), track.bone);
            if (!node) {
                if (FirstReport(Problem::MissingBone, track.bone))
                    Warn("clip \"" + clip->name + "\" animates \"" + track.bone +
                         "\", which is not a bone below this node; that track is left out");
                // The placeholder keeps later entries in line with their tracks.
                _trackSlots.push_back(-1);
                continue;
            }
            _trackSlots.push_back(slotOf(node, track.bone));
        }
    }
    // Bones added here that no clip animates get a slot and a rest pose, but stay 0 in every
    // layer's mask.
    if (Skeleton* skeleton = _skeleton.Get()) {
        for (HumanBone bone : kIkChain) {
            if (Node* node = skeleton->Bone(bone)) slotOf(node, node->Name());
        }
    }

    const std::size_t count = _bones.size();
    _rest.Resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Transform& transform = _bones[i]->GetTransform();
        _rest.positions[i] = transform.LocalPosition();
        _rest.rotations[i] = transform.LocalRotation();
        for (std::size_t j = 0; j < oldBones.size(); ++j) {
            // The old rest replaces the transform just read, which may hold an animated pose by
            // now.
            if (oldBones[j].Get() != _bones[i].Get()) continue;
            _rest.positions[i] = oldRest.positions[j];
            _rest.rotations[i] = oldRest.rotations[j];
        }
    }
    _pose.Resize(count);
    _layerPose.Resize(count);
    _nextPose.Resize(count);

    // One row of slots per layer: with 10 slots, layer 1's slot 3 is entry 13.
    _layerMask.assign(bound.layers.size() * count, 0);
    for (std::size_t layer = 0; layer < bound.layers.size(); ++layer) {
        for (const AnimatorState& state : bound.layers[layer].states) {
            if (state.clip < 0) continue;
            const auto& clip = *bound.clips[static_cast<std::size_t>(state.clip)];
            const int start = _clipTrackStart[static_cast<std::size_t>(state.clip)];
            for (std::size_t k = 0; k < clip.tracks.size(); ++k) {
                const int slot = _trackSlots[static_cast<std::size_t>(start) + k];
                if (slot >= 0) _layerMask[layer * count + static_cast<std::size_t>(slot)] = 1;
            }
        }
    }

    // The look-at aims the character's forward: find it in the head's and eyes' own axes at rest.
    _headForward = kForward;
    _eyeForward[0] = _eyeForward[1] = kForward;
    if (Skeleton* skeleton = _skeleton.Get()) {
        const Quat root = GetTransform().Rotation();
        const auto forwardIn = [&](HumanBone bone) {
            Node* node = skeleton->Bone(bone);
            // The inverse rotation carries the character's world forward into the bone's own axes,
            // so a bone whose axes differ from the root's still has a usable aim direction.
            return node ? glm::normalize(glm::inverse(node->GetTransform().Rotation()) * (root * kForward))
                        : kForward;
        };
        _headForward = forwardIn(HumanBone::Head);
        _eyeForward[0] = forwardIn(HumanBone::LeftEye);
        _eyeForward[1] = forwardIn(HumanBone::RightEye);
    }

    _parameters.resize(bound.parameters.size());
    for (std::size_t i = 0; i < bound.parameters.size(); ++i) {
        const AnimatorParameter& parameter = bound.parameters[i];
        // Writes the union member that the parameter's type is later read through; triggers start
        // unset.
        switch (parameter.type) {
            case ParameterType::Float:
                _parameters[i].f = parameter.defaultFloat;
                break;
            case ParameterType::Int:
                _parameters[i].i = parameter.defaultInt;
                break;
            case ParameterType::Bool:
                _parameters[i].b = parameter.defaultBool;
                break;
            case ParameterType::Trigger:
                _parameters[i].b = false;
                break;
        }
    }
    // Queued events hold clip indices of the previous binding, which could mean other clips in the
    // new one.
    _pendingEvents.clear();
    _pendingEvents.reserve(16);
    _bound = &bound;
    BindBlendShapes();
    ResetPlay();
}

// Needs _bound set. Drops cross-fades and returns times to 0, but leaves parameters alone.
void Animator::ResetPlay() {
    _layers.assign(_bound->layers.size(), LayerPlay{});
    for (std::size_t i = 0; i < _layers.size(); ++i) {
        _layers[i].current.state = _bound->layers[i].defaultState;
    }
    _match.active = false;
}

}  // namespace engine
