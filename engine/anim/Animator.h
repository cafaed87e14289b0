// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/HumanBone.h"
#include "engine/core/Math.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace engine {

class MeshRenderer;
class Skeleton;
class Transform;

// What one layer is playing, as game code asks for it.
struct AnimatorStateInfo {
    std::string_view name;        // the state's name; empty when there is none
    float normalizedTime = 0.0f;  // play-throughs so far: 0.5 is half way, 2.25 a quarter into the third loop
    float length = 0.0f;          // seconds of one play-through at speed 1 (1 for a state without a clip)
    float speed = 1.0f;           // the state's speed times its speed parameter
    bool loop = false;            // the state wraps at its end
    bool IsName(std::string_view stateName) const { return !name.empty() && name == stateName; }
};

// Which parts of a target match count: per world axis for the position, one weight for the rotation.
struct MatchTargetWeightMask {
    Vec3 positionWeight{1.0f};    // 0..1 per axis; (1, 0, 1) matches only horizontally
    float rotationWeight = 0.0f;  // 0..1
};

// Plays an animation state machine (a controller asset) on the character below its node: parameters set by
// game code drive transitions between states; each frame the states' clips are sampled, cross-faded and
// written as local poses to the bone nodes. The animation system runs every live animator in the frame's
// Animation step, in creation order: advance and transitions, poses, root motion, target matching, then the
// IK pass (OnAnimatorIk on the components of this node, then the look-at they asked for). Root motion and
// target matching move this node as its body lets it: with a live NavAgent along the navigation mesh (walls
// and furniture stop it), with a live CharacterMover by collide and slide, otherwise freely. Clip events call
// the named operations of this node's components after the pass. Clips may also key blend-shape weights of
// MeshRenderers below this node (by the renderer's path and the shape's index): each weight a clip of the
// controller keys belongs to the animator, which writes it every step, its rest value (the renderer's weight
// when the controller was bound) where the playing states do not key it.
//
// A Skeleton on the same node gives the humanoid bones (target matching, look-at, GetBoneTransform).
class Animator final : public Component {
public:
    AssetRef<AnimatorController> controller;  // the state machine; null: nothing plays
    float speed = 1.0f;                       // playback rate of everything: states, cross-fades, root motion
    bool applyRootMotion = false;             // clips' root motion moves this node
    // A re-enabled animator carries on where it stopped; off, it starts again from its layers' default states
    // (parameters keep their values, but triggers set before it was enabled again are cleared).
    bool keepStateOnDisable = false;

    static const FieldTable& Fields();

    // Parameters by name. An unknown name, or a parameter of another type, is reported once per animator and
    // name and changes nothing (reads give false or 0).
    //
    // A trigger lasts until the next check of the transitions (the next animation step, or the end of a
    // cross-fade under way): the transition it fires consumes it, and a trigger no transition takes then is
    // cleared. Only a transition that waits for its exit time with all its conditions met keeps its trigger
    // until it fires or the state is left.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;

    // The state a layer plays; during a cross-fade, the state it leaves.
    AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
    // The state a cross-fade moves to (an empty name outside a cross-fade).
    AnimatorStateInfo GetNextStateInfo(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    // The first clip of the current state; null when the state has none (or there is no state).
    const AnimationClip* GetCurrentClip(int layer = 0) const;
    int LayerCount() const;
    // Jumps to a state at once, ending any cross-fade (cut scenes, tests). False for an unknown state.
    bool Play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f);
    // Cross-fades to a state over `durationSeconds`, as a transition would. False for an unknown state.
    bool CrossFade(std::string_view stateName, float durationSeconds, int layer = 0);

    // The node playing a human bone (Skeleton); null without a skeleton or that bone.
    Transform* GetBoneTransform(HumanBone bone) const;

    // Moves this node over the window [start, target] of layer 0's current state's normalized time so that
    // `bone` reaches `matchPosition` (per axis, by the mask's weights) and `matchRotation` (by the rotation
    // weight) when the window ends. Ignored while a match runs, during a cross-fade, or when the window has
    // passed (a looping state then matches in its next loop). A state change ends the match. The node moves
    // as its body lets it (see the class comment): a wall or the end of the floor stops it short of the goal.
    void MatchTarget(Vec3 matchPosition, Quat matchRotation, HumanBone bone,
                     const MatchTargetWeightMask& weightMask, float startNormalizedTime,
                     float targetNormalizedTime = 1.0f);
    // A match was asked for and its window has not ended.
    bool IsMatchingTarget() const { return _match.active; }
    // Ends the match; with completeMatch the node jumps to where the match would have put it.
    void InterruptMatchTarget(bool completeMatch = true);

    // The look-at of the IK pass: call from OnAnimatorIk. `weight` scales it all; `bodyWeight` how much spine
    // and chest take part, `headWeight` neck and head, `eyesWeight` the eyes; `clampWeight` 0 lets the head
    // turn all the way round, 1 not at all, 0.5 up to 90 degrees. Cleared after each pass.
    void SetLookAtWeight(float weight, float bodyWeight = 0.0f, float headWeight = 1.0f,
                         float eyesWeight = 0.0f, float clampWeight = 0.5f);
    void SetLookAtPosition(Vec3 position);

    // One animation step of `deltaTime` seconds of game time (the animation system calls it each frame).
    void Animate(float deltaTime);
    // Binds the controller to the bones again (after the rig was changed in code).
    void Rebind();

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // One state being played.
    struct StatePlay {
        int state = -1;             // index in its layer; -1: none
        float time = 0.0f;          // normalized time now
        float previousTime = 0.0f;  // normalized time a step ago
    };
    // What a layer's last step did with its transitions.
    enum class LayerCheck {
        Waited,  // no check: a cross-fade ran through the whole step
        Stayed,  // checked; nothing fired
        Fired,   // checked; a transition fired
    };
    // One layer's play: its current state and, during a cross-fade, the one it moves to.
    struct LayerPlay {
        StatePlay current;
        StatePlay next;
        bool fading = false;        // a cross-fade is under way
        float fadeElapsed = 0.0f;   // animator seconds into it
        float fadeDuration = 0.0f;  // animator seconds it lasts
        LayerCheck check = LayerCheck::Waited;
    };
    union ParameterValue {
        float f;
        int i;
        bool b;  // bools and triggers
    };
    // A pose of the bound bones: local position and rotation per slot, and the weight of each bound blend
    // shape.
    struct Pose {
        std::vector<Vec3> positions;
        std::vector<Quat> rotations;
        std::vector<float> weights;  // per blend-shape slot, 0..100
        void Resize(std::size_t count);
    };
    // One blend-shape weight the controller's clips animate.
    struct ShapeSlot {
        Ref<MeshRenderer> renderer;
        int index = 0;
    };
    struct Match {
        bool active = false;
        int state = -1;  // the state matched; another state ends the match
        HumanBone bone = HumanBone::RightFoot;
        Vec3 position{0.0f};
        Quat rotation = kIdentity;
        MatchTargetWeightMask mask;
        float start = 0.0f;  // window in the state's normalized time
        float end = 1.0f;
    };
    struct LookAt {
        float weight = 0.0f;
        float bodyWeight = 0.0f;
        float headWeight = 1.0f;
        float eyesWeight = 0.0f;
        float clampWeight = 0.5f;
        Vec3 position{0.0f};
        bool hasPosition = false;
    };
    struct PendingEvent {
        int clip = 0;
        int event = 0;
    };

    void Bind();
    void ResetPlay();
    bool Bound() const { return controller && _bound == controller.get(); }
    int Parameter(std::string_view name, ParameterType type, bool trigger = false) const;
    // What a logged problem was about, so that each is logged once per animator.
    enum class Problem { NoController, Parameter, State, MissingBone, NoReceiver };
    // True the first time a problem of that kind and key comes up (the caller then logs it).
    bool FirstReport(Problem problem, std::string_view key) const;
    void Warn(const std::string& message) const;
    const AnimatorState* StateOf(int layer, const StatePlay& play) const;
    AnimatorStateInfo StateInfoOf(int layer, const StatePlay& play) const;
    float StateLength(const AnimatorState& state) const;
    float StateRate(const AnimatorState& state) const;

    // State machine (AnimatorStateMachine.cpp).
    void StepStateMachine(float deltaTime);
    // True when the layer checked its transitions.
    bool AdvanceLayer(int layer, float deltaTime);
    void Advance(int layer, StatePlay& play, float deltaTime);
    bool TryTransitions(int layer);
    bool ConditionsHold(const StateTransition& transition) const;
    bool ExitTimeReached(const StateTransition& transition, const AnimatorState& state,
                         const StatePlay& play) const;
    void Fire(int layer, const StateTransition& transition);
    // Clears the triggers this step's checks left unused, but for those a layer still waits to use.
    void DropUnusedTriggers();
    bool TriggerAwaited(int parameter) const;
    void QueueEvents(int layer, const StatePlay& play);
    void DispatchEvents();

    // Poses (AnimatorPose.cpp).
    void SampleState(int layer, const StatePlay& play, Pose& out) const;
    void BuildPose();
    void ApplyRootMotion();
    void WritePose();

    // Blend-shape weights (AnimatorBlendShapes.cpp).
    void BindBlendShapes();
    void SampleBlendShapes(int clip, float time, Pose& out) const;
    void MixBlendShapes(const Pose& from, float weight, const char* layerMask, Pose& into) const;
    void WriteBlendShapes();

    // Target matching (AnimatorTargetMatch.cpp) and the look-at (AnimatorLookAt.cpp).
    void UpdateMatch();
    void ApplyMatch(float fraction);
    // Moves this node by `motion` (root motion, target matching) as its body lets it: a live NavAgent walks
    // it along the navigation mesh, a live CharacterMover sweeps it with collision, else it is simply moved.
    void MoveRoot(Vec3 motion);
    void ApplyLookAt();

    Ref<Skeleton> _skeleton;                     // the humanoid map on this node
    const AnimatorController* _bound = nullptr;  // the controller the bindings below were made for
    std::vector<ParameterValue> _parameters;     // by the controller's parameter index
    std::vector<LayerPlay> _layers;              // by layer index
    std::vector<Ref<Node>> _bones;               // slot -> bone node
    std::vector<std::string> _boneNames;         // slot -> bone name (binding only)
    Pose _rest;                                  // the bones' local pose when first bound
    Pose _pose;                                  // the pose written this frame
    Pose _layerPose;                             // one layer's pose while blending
    Pose _nextPose;                              // a cross-fade's destination pose
    std::vector<int> _trackSlots;                // per clip track, flattened: the slot it drives, -1 for none
    std::vector<int> _clipTrackStart;            // per clip: its first entry in _trackSlots
    std::vector<char> _layerMask;                // per layer and slot: the layer's clips animate the slot
    std::vector<ShapeSlot> _shapes;              // blend-shape slot -> renderer and index
    std::vector<float> _shapeRest;               // blend-shape slot -> its weight when first bound
    std::vector<int> _shapeTrackSlots;         // per clip blend-shape track, flattened: its slot, -1 for none
    std::vector<int> _clipShapeStart;          // per clip: its first entry in _shapeTrackSlots
    std::vector<char> _shapeLayerMask;         // per layer and blend-shape slot: the layer's clips animate it
    std::vector<PendingEvent> _pendingEvents;  // clip events of this step, called after the IK pass
    mutable std::vector<std::pair<Problem, std::string>> _reported;  // problems already logged
    Match _match;                                                    // the target match, if any
    LookAt _lookAt;                                                  // the look-at asked for in this IK pass
    Vec3 _headForward = kForward;                // the character's forward in the head's own axes, at rest
    Vec3 _eyeForward[2] = {kForward, kForward};  // the same for the left and right eye
};

}  // namespace engine
