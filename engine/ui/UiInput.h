// SPDX-License-Identifier: MIT
#pragma once
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/SceneSystem.h"

namespace engine {

class Scene;
class UiControl;

// The scene's touch ownership and input readers. In the frame's Time step, once the input state is built and
// the clock advanced (so readers turn by this frame's time), it first gives each touch that began this frame
// to the control under it (by the graphic ray cast, topmost first), then lets every input reader of the scene
// read the frame. A touch stays with its control until it ends.
class UiInput : public SceneSystem {
public:
    explicit UiInput(Scene& scene) : _scene(scene) {}

    std::string_view Name() const override { return "UI input"; }
    FrameSteps Steps() const override { return {FrameStep::Time}; }
    void OnFrameStep(FrameStep step) override;

    // The control that owns touch `id`, or null (a touch on no control, or one that a control let go).
    UiControl* OwnerOf(int id) const;
    // The control a touch beginning at `screenPoint` would go to now, or null.
    UiControl* ControlAt(Vec2 screenPoint) const;
    // Whether a touch beginning at `screenPoint` would land on a control (touch zones included when asked).
    bool IsOverControl(Vec2 screenPoint, bool includeTouchZones) const;
    // Whether the topmost graphic under `screenPoint` belongs to no control: a panel or a sheet over the
    // screen. It takes a touch from every control under it, and a press on it reaches nothing behind it.
    bool IsOverPanel(Vec2 screenPoint) const;

private:
    void AssignTouches();

    Scene& _scene;
    std::unordered_map<int, Ref<UiControl>> _owners;  // touch id -> the control it began on
};

}  // namespace engine
