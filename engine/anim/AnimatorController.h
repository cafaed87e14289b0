// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/scene/Assets.h"

namespace engine {

enum class ParameterType { Float, Int, Bool, Trigger };

// A named value that game code sets and transitions test.
struct AnimatorParameter {
    std::string name;  // "Speed", "Jump"
    ParameterType type = ParameterType::Float;
    float defaultFloat = 0.0f;  // starting value of a float
    int defaultInt = 0;         // starting value of an int
    bool defaultBool = false;   // starting value of a bool (triggers start unset)
};

enum class ConditionMode {
    If,        // a trigger is set, or a bool is true
    IfNot,     // a bool is false
    Greater,   // a float or int is above the threshold
    Less,      // a float or int is below the threshold
    Equals,    // an int equals the threshold
    NotEqual,  // an int differs from the threshold
};

struct TransitionCondition {
    int parameter = 0;  // index into the controller's parameters
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;  // for Greater, Less, Equals, NotEqual
};

// A way out of a state (or of any state), taken when all its conditions hold and, with an exit time, once
// the state's normalized time passes it. Triggers among the conditions are consumed when it fires; one that
// no transition takes at a check is cleared (docs/ANIMATION.md).
struct StateTransition {
    int from = -1;  // source state index; -1: from any state
    int to = 0;     // destination state index
    std::vector<TransitionCondition> conditions;
    bool hasExitTime = false;          // wait for exitTime as well as the conditions
    float exitTime = 1.0f;             // normalized time of the source; below 1 it recurs every loop
    float duration = 0.25f;            // cross-fade, seconds of animator time; 0 is a cut
    float offset = 0.0f;               // normalized time the destination starts at
    bool canTransitionToSelf = false;  // from-any-state only: may restart the current state
};

// One state of a layer: a clip (or none) played at a speed, looping or held at its end.
struct AnimatorState {
    std::string name;              // "Walk"
    int clip = -1;                 // index into the controller's clips; -1: no clip
    float speed = 1.0f;            // playback rate of this state
    int speedParameter = -1;       // float parameter that multiplies the speed; -1: none
    bool loop = true;              // wraps at the clip's end; otherwise holds the last pose
    std::vector<int> transitions;  // indexes into the layer's transitions, in check order
};

// A state machine over the skeleton. Layer 0 is the base; a later layer overrides the bones its clips
// animate, by its weight.
struct AnimatorLayer {
    std::string name;      // "Base"
    float weight = 1.0f;   // 0..1; layer 0 always counts fully
    int defaultState = 0;  // the state the layer starts in
    bool ikPass = false;   // the IK pass runs for this layer (default: layer 0 only)
    std::vector<AnimatorState> states;
    std::vector<StateTransition> transitions;
    std::vector<int> anyStateTransitions;  // transitions from any state, checked before the state's own
};

// An animation state machine as content: parameters, layers of states with clips, and transitions.
// content/anim/NAME.controller.json, loaded once by name ("anim/granny"):
//
//   {
//     "parameters": [{"name": "Walk", "type": "trigger"}, {"name": "Speed", "type": "float", "default": 0}],
//     "layers": [{
//       "name": "Base", "defaultState": "Idle", "ikPass": true,
//       "states": [{"name": "Idle", "clip": "anim/granny_idle", "speed": 1, "loop": true},
//                  {"name": "Walk", "clip": "anim/granny_walk", "speedParameter": "Speed"}],
//       "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walk", "mode": "if"}],
//                        "duration": 0.25},
//                       {"from": "*", "to": "Idle", "hasExitTime": true, "exitTime": 0.9}]
//     }]
//   }
// Condition modes: "if", "ifNot", "greater", "less", "equals", "notEqual" (with "threshold").
class AnimatorController {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;           // at least one
    std::vector<AssetRef<AnimationClip>> clips;  // every clip the states play, each once

    // Index of the parameter named `name`, or -1.
    int FindParameter(std::string_view name) const;
    // Index of the state named `name` in layer `layer`, or -1.
    int FindState(int layer, std::string_view name) const;

    // Reads a controller and loads its clips; null with every problem in `error`.
    static std::shared_ptr<AnimatorController> Load(const AssetSource& source, std::string& error);
    // Registers the controller kind with Assets (".controller.json" under content/).
    static void RegisterAssetKind();
};

}  // namespace engine
