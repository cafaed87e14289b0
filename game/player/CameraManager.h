// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/CameraBrain.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"

namespace game {

// Chooses which of the scene's virtual cameras shows the player's view and shakes them all on request. It
// drives the camera rig only through each camera's priority (10 shows it, 0 hides it; the brain blends over
// its default blend time) and the gains of each camera's noise.
class CameraManager final : public engine::Component {
public:
    static inline CameraManager* Instance = nullptr;  // the scene's manager, set at creation

    static constexpr int kLivePriority = 10;        // the shown camera's priority
    static constexpr int kIdlePriority = 0;         // every other camera's
    static constexpr float kShakeAmplitude = 5.0f;  // noise amplitude gain while shaking
    static constexpr float kShakeFrequency = 1.0f;  // noise frequency gain while shaking

    std::vector<engine::Ref<engine::Node>> cameras;  // the virtual cameras, each with a CameraNoise
    engine::Ref<engine::CameraBrain> cameraBrain;    // the rig's brain; hiding sets its default blend
    float shakeStrengh = 0.0f;                       // duration of a shake
    double shakeTime = 0.0;                          // game clock when the current shake started
    bool shake = false;                              // a shake is running
    std::string cameraName;                          // the name the delayed switch selects

    static const engine::FieldTable& Fields();

    // Shows the camera at that index at once.
    void SetCamera(int _cameraID);
    // Shows the camera of that name after `delay` seconds (never within this call, also for 0).
    void SetCamera(const std::string& newCamera, float delay);
    // The delayed switch: every camera named cameraName gets 10, the others 0.
    void SetCamera();
    // Starts (or restarts) a shake of shakeStrengh seconds.
    void ShakeCamera();
    engine::Transform& GetCameraTransform(int _cameraID);

protected:
    void OnCreate() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
    void OnStart() override;
    void OnUpdate() override;

private:
    void SetNoise(float frequencyGain, float amplitudeGain);
    // The camera at an index; an index outside the list is a scene error, logged once.
    engine::Node* CameraAt(int index);

    bool _reportedIndex = false;  // a bad index was logged already
};

}  // namespace game
