// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/CameraPose.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace engine {

// The camera rig's brain, on the main camera's node. At the camera step of every frame it picks the live
// virtual camera of highest priority (the first listed among equals) and places its node and its Camera
// there. When the pick changes it blends from what it showed to the new camera over `defaultBlend` seconds
// with ease in and out, arriving exactly at the end; a blend of 0 is a cut. A change during a blend starts
// the new blend from the blended view of that moment.
class CameraBrain final : public Component {
public:
    float defaultBlend = 2.0f;  // seconds a switch takes; 0: a cut

    Ref<VirtualCamera> activeCamera;  // the camera shown (or blended into); run-time state
    bool isBlending = false;          // a blend is running; run-time state
    float blendElapsed = 0.0f;        // seconds into the running blend; run-time state
    float blendDuration = 0.0f;       // length of the running blend; run-time state

    static const FieldTable& Fields();

    VirtualCamera* ActiveVirtualCamera() const { return activeCamera.Get(); }
    bool IsBlending() const { return isBlending; }
    // What the main camera shows this frame.
    const CameraPose& Output() const { return _output; }

    // One camera step: `cameras` are the live virtual cameras in listing order, already placed this frame.
    void Step(const std::vector<VirtualCamera*>& cameras, float deltaTime);

private:
    void OnCreate() override;

    CameraPose _output;              // the last pose given to the main camera
    CameraPose _from;                // the view a blend started from, when it came from another blend
    Ref<VirtualCamera> _fromCamera;  // the camera a blend leaves (followed while it lives)
    bool _hasOutput = false;         // a camera has been shown since the scene started
};

}  // namespace engine
