// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Assets.h"

namespace engine {

// How a track moves between two keys.
enum class Interpolation {
    Linear,  // positions in a straight line, rotations by spherical interpolation
    Step,    // holds each key until the next
};

struct Vec3Key {
    float time = 0.0f;  // seconds from the clip's start
    Vec3 value{0.0f};
};
struct QuatKey {
    float time = 0.0f;  // seconds from the clip's start
    Quat value = kIdentity;
};
struct FloatKey {
    float time = 0.0f;  // seconds from the clip's start
    float value = 0.0f;
};

// The keys of one bone: its local position and rotation over the clip. An empty list leaves that part of the
// bone at its rest pose.
struct BoneTrack {
    std::string bone;                // the bone node's name below the animated character
    std::vector<Vec3Key> positions;  // local positions, by time
    std::vector<QuatKey> rotations;  // local rotations, by time, each in the hemisphere of the one before
};

// The keys of one blend-shape weight of a renderer on the character (the granny's frown, her open mouth).
struct BlendShapeTrack {
    std::string renderer;  // the MeshRenderer's node, a path below the animated character ("Head/Face")
    int index = 0;         // the blend shape's index in the renderer's model
    std::vector<FloatKey> weights;  // 0..100, by time
};

// A named moment of a clip that calls an operation of the animated node's components (a footstep, the
// pan's strike, the end of a cut scene).
struct ClipEvent {
    float time = 0.0f;      // seconds from the clip's start
    std::string operation;  // the operation's registered name ("PlayFootstepSound")
};

// Keyframe data for a character: per-bone local rotations and positions, optional root motion (the motion of
// the whole character, applied to the animator's node when it asks for it) and named events. Shared,
// read-only content: content/anim/NAME.clip.json, loaded once by name ("anim/granny_walk").
//
//   {
//     "name": "Walk",                  // the clip's name as game code asks for it; default the file's name
//     "length": 1.2,                   // seconds; default the last key's time
//     "interpolation": "linear",       // or "step"
//     "bones": {"LeftUpperLeg": {"rotation": [{"time": 0, "value": [20, 0, 0]}, ...],
//                                 "position": [{"time": 0, "value": [0, -0.1, 0]}, ...]}},
//     "rootMotion": {"position": [...], "rotation": [...]},
//     "blendShapes": [{"renderer": "Hips/Spine/Chest/Neck/Head/Face", "index": 0,
//                      "weight": [{"time": 0, "value": 0}, {"time": 0.4, "value": 100}]}],
//     "events": [{"time": 0.3, "call": "PlayFootstepSound"}]
//   }
class AnimationClip {
public:
    std::string name;     // "Walk"
    float length = 1.0f;  // seconds of one play-through, above zero
    Interpolation interpolation = Interpolation::Linear;
    std::vector<BoneTrack> tracks;                  // one per animated bone
    std::vector<BlendShapeTrack> blendShapeTracks;  // one per animated blend-shape weight
    std::vector<Vec3Key> rootPositions;  // root motion: the character's offset from its start, by time
    std::vector<QuatKey> rootRotations;  // root motion: the character's turn from its start, by time
    std::vector<ClipEvent> events;       // by time

    bool HasRootMotion() const { return !rootPositions.empty() || !rootRotations.empty(); }

    // The value of a key list at `time` seconds (clamped to the keys' span). An empty list gives `fallback`.
    Vec3 Sample(const std::vector<Vec3Key>& keys, float time, Vec3 fallback) const;
    Quat Sample(const std::vector<QuatKey>& keys, float time, Quat fallback) const;
    float Sample(const std::vector<FloatKey>& keys, float time, float fallback) const;

    // Reads a clip from its file's text; null with every problem in `error` (file and JSON pointer each).
    static std::shared_ptr<AnimationClip> Load(const AssetSource& source, std::string& error);
    // Registers the clip kind with Assets (".clip.json" under content/).
    static void RegisterAssetKind();
};

}  // namespace engine
