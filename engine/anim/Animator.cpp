// SPDX-License-Identifier: MIT
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

// Holds the animator's lifecycle, the calls game code makes on it, and the step that ties the
// parts together. Parameter setters, Play and CrossFade only change stored values; the next
// Animate call turns them into a pose on the bone nodes. Everything rests on the binding:
// parameters, states and clips are reached by index into the bound controller, so the public calls
// test Bound() before they index. Enabling registers the animator with the scene's
// AnimationSystem, and disabling or destroying it takes it out again.
const FieldTable& Animator::Fields() {
    // Built on the first call and shared afterwards. State names are copied into std::string
    // because the info struct only holds a view.
    static const FieldTable table =
        FieldTable::Of<Animator>()
            .Config("controller", &Animator::controller)
            .Config("speed", &Animator::speed)
            .Config("applyRootMotion", &Animator::applyRootMotion)
            .Config("keepStateOnDisable", &Animator::keepStateOnDisable)
            .Property<std::string>(
                "currentState", [](const Animator& a) { return std::string(a.GetCurrentStateInfo().name); },
                nullptr)
            .Property<float>(
                "normalizedTime", [](const Animator& a) { return a.GetCurrentStateInfo().normalizedTime; },
                nullptr)
            .Property<std::string>(
                "nextState", [](const Animator& a) { return std::string(a.GetNextStateInfo().name); },
                nullptr)
            .Property<bool>(
                "matchingTarget", [](const Animator& a) { return a.IsMatchingTarget(); }, nullptr)
            .Build();
    return table;
}

// A controller assigned after creation is bound by the next Animate, Play, CrossFade or Rebind;
// until then parameter calls are ignored.
void Animator::OnCreate() {
    if (controller) Bind();
}

void Animator::OnEnable() {
    GetScene().System<AnimationSystem>().Add(*this);
    // ResetPlay reads _bound, so an unbound animator skips this; its later Bind resets the play
    // itself.
    if (!keepStateOnDisable && Bound()) {
        ResetPlay();
        // Triggers were for the states it played before; it starts over without them.
        for (std::size_t p = 0; p < _parameters.size(); ++p) {
            // The type test matters: values share a union, so writing b on a float or int
            // parameter would corrupt it.
            if (_bound->parameters[p].type == ParameterType::Trigger) _parameters[p].b = false;
        }
    }
}

void Animator::OnDisable() {
    if (auto* system = GetScene().FindSystem<AnimationSystem>()) system->Remove(*this);
    // A match ends here even when keepStateOnDisable keeps the states.
    _match.active = false;
}

void Animator::OnDestroy() {
    if (auto* system = GetScene().FindSystem<AnimationSystem>()) system->Remove(*this);
}

// Records the problem as it answers, so call it only when ready to log. The list survives Rebind,
// and it is mutable so that const readers can report too.
bool Animator::FirstReport(Problem problem, std::string_view key) const {
    for (const auto& [kind, name] : _reported) {
        if (kind == problem && name == key) return false;
    }
    _reported.emplace_back(problem, std::string(key));
    return true;
}

void Animator::Warn(const std::string& message) const {
    Log::Warning("anim: " + GetNode().Path() + ": " + message);
}

// Gives the parameter's index, or -1 when the caller must do nothing. The type has to match
// exactly, because the value is a union: SetBool on a trigger finds the name but wants Bool, so it
// is reported and leaves the trigger as it was.
int Animator::Parameter(std::string_view name, ParameterType type, bool trigger) const {
    if (!Bound()) {
        // The empty key makes this one report per animator, whatever parameter names are asked
        // for.
        if (FirstReport(Problem::NoController, ""))
            Warn("has no animation controller; parameters are ignored");
        return -1;
    }
    const int index = _bound->FindParameter(name);
    const ParameterType wanted = trigger ? ParameterType::Trigger : type;
    if (index < 0 || _bound->parameters[static_cast<std::size_t>(index)].type != wanted) {
        // The key is the name alone, so asking for the same name again with another wrong type
        // logs nothing more.
        if (!FirstReport(Problem::Parameter, name)) return -1;
        Warn("the controller has no " +
             std::string(wanted == ParameterType::Trigger ? "trigger"
                         : wanted == ParameterType::Bool  ? "bool"
                         : wanted == ParameterType::Int   ? "int"
                                                          : "float") +
             " parameter named \"" + std::string(name) + "\"");
        return -1;
    }
    return index;
}

void Animator::SetTrigger(std::string_view name) {
    if (const int i = Parameter(name, ParameterType::Trigger, true); i >= 0) _parameters[i].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (const int i = Parameter(name, ParameterType::Trigger, true); i >= 0) _parameters[i].b = false;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (const int i = Parameter(name, ParameterType::Bool); i >= 0) _parameters[i].b = value;
}
bool Animator::GetBool(std::string_view name) const {
    const int i = Parameter(name, ParameterType::Bool);
    return i >= 0 && _parameters[i].b;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (const int i = Parameter(name, ParameterType::Float); i >= 0) _parameters[i].f = value;
}
float Animator::GetFloat(std::string_view name) const {
    const int i = Parameter(name, ParameterType::Float);
    return i >= 0 ? _parameters[i].f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (const int i = Parameter(name, ParameterType::Int); i >= 0) _parameters[i].i = value;
}
int Animator::GetInteger(std::string_view name) const {
    const int i = Parameter(name, ParameterType::Int);
    return i >= 0 ? _parameters[i].i : 0;
}

// Null for a bad layer or when nothing plays. The state index has no upper check: it must come
// from the bound controller.
const AnimatorState* Animator::StateOf(int layer, const StatePlay& play) const {
    if (!Bound() || layer < 0 || layer >= static_cast<int>(_layers.size()) || play.state < 0) return nullptr;
    return &_bound->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(play.state)];
}

float Animator::StateLength(const AnimatorState& state) const {
    if (state.clip < 0) return 1.0f;
    return _bound->clips[static_cast<std::size_t>(state.clip)]->length;
}

// A state speed of 1.5 with a speed parameter at 2 gives 3. The animator's own speed is left out,
// since Animate already scales the step by it.
float Animator::StateRate(const AnimatorState& state) const {
    float rate = state.speed;
    if (state.speedParameter >= 0) rate *= _parameters[static_cast<std::size_t>(state.speedParameter)].f;
    return rate;
}

// Without a state the defaults stay: empty name, length 0, speed 1. The name is a view, so it must
// not outlive the controller's data.
AnimatorStateInfo Animator::StateInfoOf(int layer, const StatePlay& play) const {
    AnimatorStateInfo info;
    if (const AnimatorState* state = StateOf(layer, play)) {
        info.name = state->name;
        info.normalizedTime = play.time;
        info.length = StateLength(*state);
        info.speed = StateRate(*state);
        info.loop = state->loop;
    }
    return info;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    if (!Bound() || layer < 0 || layer >= static_cast<int>(_layers.size())) return {};
    return StateInfoOf(layer, _layers[static_cast<std::size_t>(layer)].current);
}

AnimatorStateInfo Animator::GetNextStateInfo(int layer) const {
    // Needed because Play ends a cross-fade without clearing next, which then still holds the old
    // destination.
    if (!IsInTransition(layer)) return {};
    return StateInfoOf(layer, _layers[static_cast<std::size_t>(layer)].next);
}

bool Animator::IsInTransition(int layer) const {
    return Bound() && layer >= 0 && layer < static_cast<int>(_layers.size()) &&
           _layers[static_cast<std::size_t>(layer)].fading;
}

const AnimationClip* Animator::GetCurrentClip(int layer) const {
    if (!Bound() || layer < 0 || layer >= static_cast<int>(_layers.size())) return nullptr;
    const AnimatorState* state = StateOf(layer, _layers[static_cast<std::size_t>(layer)].current);
    if (!state || state->clip < 0) return nullptr;
    return _bound->clips[static_cast<std::size_t>(state->clip)].get();
}

int Animator::LayerCount() const {
    return Bound() ? static_cast<int>(_layers.size()) : 0;
}

bool Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    // Lets a state be chosen before the first animation step has bound the controller.
    if (!Bound() && controller) Bind();
    const int state = Bound() ? _bound->FindState(layer, stateName) : -1;
    if (state < 0) {
        if (FirstReport(Problem::State, stateName))
            Warn("layer " + std::to_string(layer) + " has no state named \"" + std::string(stateName) + "\"");
        return false;
    }
    // Indexing is sound only because a found state implies that the layer exists.
    LayerPlay& play = _layers[static_cast<std::size_t>(layer)];
    // Both times get the same value, so the jump does not count as time played: starting at 0.5
    // leaves no stretch from 0 to 0.5 behind it.
    play.current = StatePlay{state, normalizedTime, normalizedTime};
    play.fading = false;
    // Only layer 0's state carries a target match, so jumps on other layers leave it running.
    if (layer == 0) _match.active = false;
    return true;
}

bool Animator::CrossFade(std::string_view stateName, float durationSeconds, int layer) {
    // A fade without duration becomes a jump, so fadeDuration is above zero whenever this method
    // starts a fade.
    if (durationSeconds <= 0.0f) return Play(stateName, layer);
    if (!Bound() && controller) Bind();
    const int state = Bound() ? _bound->FindState(layer, stateName) : -1;
    if (state < 0) {
        if (FirstReport(Problem::State, stateName))
            Warn("layer " + std::to_string(layer) + " has no state named \"" + std::string(stateName) + "\"");
        return false;
    }
    LayerPlay& play = _layers[static_cast<std::size_t>(layer)];
    // The current state stays in place as the one being left. If a cross-fade was already under
    // way, its destination is dropped and the fade starts over from the current state.
    play.next = StatePlay{state, 0.0f, 0.0f};
    play.fading = true;
    play.fadeElapsed = 0.0f;
    play.fadeDuration = durationSeconds;
    return true;
}

Transform* Animator::GetBoneTransform(HumanBone bone) const {
    Skeleton* skeleton = _skeleton.Get();
    // _skeleton is filled in by Bind, so before that the component is looked up directly.
    if (!skeleton) skeleton = GetComponent<Skeleton>();
    Node* node = skeleton ? skeleton->Bone(bone) : nullptr;
    return node ? &node->GetTransform() : nullptr;
}

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                               float clampWeight) {
    _lookAt.weight = Clamp01(weight);
    _lookAt.bodyWeight = Clamp01(bodyWeight);
    _lookAt.headWeight = Clamp01(headWeight);
    _lookAt.eyesWeight = Clamp01(eyesWeight);
    _lookAt.clampWeight = Clamp01(clampWeight);
}

void Animator::SetLookAtPosition(Vec3 position) {
    _lookAt.position = position;
    // Tells a requested position apart from the default, which is also a valid point.
    _lookAt.hasPosition = true;
}

void Animator::Animate(float deltaTime) {
    if (!controller) return;
    // Also catches a controller swapped since the last step, as Bound() compares the pointers.
    // Binding puts parameters back to their defaults and layers to their default states.
    if (!Bound()) Bind();
    // Scaled once here, so cross-fades run at this rate too: at speed 2 a 0.5 second fade takes
    // 0.25 seconds of game time.
    const float step = deltaTime * speed;
    StepStateMachine(step);
    BuildPose();
    WritePose();
    ApplyRootMotion();
    UpdateMatch();

    // Runs after WritePose so that the components' IK code finds this step's pose on the bone
    // nodes.
    for (int layer = 0; layer < static_cast<int>(_layers.size()); ++layer) {
        if (_bound->layers[static_cast<std::size_t>(layer)].ikPass)
            GetScene().DispatchAnimatorIk(GetNode(), layer);
    }
    ApplyLookAt();
    // A component has to ask for the look-at in each step; once it stops, the next step has none.
    _lookAt = LookAt{};

    // Last, because handlers are game code: a Play or SetTrigger made there takes effect in the
    // next step.
    DispatchEvents();
}

}  // namespace engine
