// SPDX-License-Identifier: MIT
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine {

// The steps of one frame, windowed or headless. The frame runs them in the order of kFrameSteps below; each
// does the engine's own work of the step, then the scene systems that take part in it, then the
// application's hooks for it. Comments and docs name the steps by their names in that table.
enum class FrameStep : std::uint8_t {
    Input,
    Time,
    Physics,
    StartAndUpdate,
    CallsAndTasks,
    Tweens,
    Navigation,
    Animation,
    LateUpdate,
    Camera,
    Audio,
    Render,
    EndOfFrame,
};

struct FrameStepInfo {
    FrameStep step;
    std::string_view name;  // as docs/ARCHITECTURE.md's list of the frame names it
    bool windowedOnly;      // skipped by headless runs
};

// The frame, in order.
inline constexpr std::array<FrameStepInfo, 13> kFrameSteps{{
    // The events queued since the last frame (platform or input script) become this frame's input state.
    {FrameStep::Input, "Input", false},
    // The game clock advances by the frame time; then the on-screen controls read this frame's fingers, with
    // this frame's time, so what they relay reaches the game in this frame whatever the order of the updates.
    {FrameStep::Time, "Time", false},
    // Fixed physics steps from an accumulator, contact events after each.
    {FrameStep::Physics, "Physics", false},
    // OnStart() of components that have not started, then OnUpdate() of all.
    {FrameStep::StartAndUpdate, "Start and update", false},
    // Delayed calls that are due, then tasks whose waits are over.
    {FrameStep::CallsAndTasks, "Delayed calls and tasks", false},
    // Tweens advance; completion callbacks run once.
    {FrameStep::Tweens, "Tweens", false},
    // Navigation agents advance along their paths.
    {FrameStep::Navigation, "Navigation", false},
    // State machines, target matching, the IK pass, poses.
    {FrameStep::Animation, "Animation", false},
    // OnLateUpdate() of all.
    {FrameStep::LateUpdate, "Late update", false},
    // The camera rig places the main camera.
    {FrameStep::Camera, "Camera rig", false},
    // The listener takes the main camera's pose of this frame; sources push their changes; sound mixes.
    {FrameStep::Audio, "Audio", false},
    {FrameStep::Render, "Render", true},
    // A requested scene load happens; then the nodes destroyed during the frame (or by the load) go.
    {FrameStep::EndOfFrame, "End of frame", false},
}};

namespace detail {
constexpr bool FrameStepsInEnumOrder() {
    for (std::size_t i = 0; i < kFrameSteps.size(); ++i) {
        if (static_cast<std::size_t>(kFrameSteps[i].step) != i) return false;
    }
    return true;
}
}  // namespace detail
static_assert(detail::FrameStepsInEnumOrder(), "kFrameSteps lists every step once, in the enum's order");

constexpr std::string_view FrameStepName(FrameStep step) {
    return kFrameSteps[static_cast<std::size_t>(step)].name;
}

// A set of frame steps: those a scene system takes part in.
class FrameSteps {
public:
    constexpr FrameSteps() = default;
    constexpr FrameSteps(std::initializer_list<FrameStep> steps) {
        for (FrameStep step : steps) _bits |= Bit(step);
    }
    constexpr bool Has(FrameStep step) const { return (_bits & Bit(step)) != 0; }
    constexpr bool Empty() const { return _bits == 0; }

private:
    static constexpr std::uint32_t Bit(FrameStep step) { return 1u << static_cast<unsigned>(step); }
    std::uint32_t _bits = 0;
};

}  // namespace engine
