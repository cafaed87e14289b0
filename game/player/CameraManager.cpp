// SPDX-License-Identifier: MIT
#include "game/player/CameraManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/CameraNoise.h"
#include "engine/render/VirtualCamera.h"

namespace game {

namespace {
// Switches and shakes a list of camera nodes. SetCamera by index changes priorities at once;
// SetCamera by name stores the name and queues the overload without arguments, which compares it
// with the node names. ShakeCamera only sets the flag and the start time, and OnUpdate then writes
// the noise gains until the time is up. A listed node without the VirtualCamera or CameraNoise
// that a step needs makes that step throw.
engine::VirtualCamera& VirtualCameraOf(engine::Node& camera) {
    auto* virtualCamera = camera.GetComponent<engine::VirtualCamera>();
    if (!virtualCamera) throw engine::MissingReference("cameras (VirtualCamera)");
    return *virtualCamera;
}
}  // namespace

const engine::FieldTable& CameraManager::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<CameraManager>()
                                                .Config("cameras", &CameraManager::cameras)
                                                .Config("cameraBrain", &CameraManager::cameraBrain)
                                                .Config("shakeStrengh", &CameraManager::shakeStrengh)
                                                .Unit("s")
                                                .AtLeast(0.0)
                                                .State("shakeTime", &CameraManager::shakeTime)
                                                .Unit("s")
                                                .State("shake", &CameraManager::shake)
                                                .State("cameraName", &CameraManager::cameraName)
                                                .Operation("ShakeCamera", &CameraManager::ShakeCamera)
                                                .Build();
    return table;
}

void CameraManager::OnStart() {
    // OnUpdate writes no gains while shake is false, so gains the cameras came with have to be
    // cleared here.
    SetNoise(0.0f, 0.0f);
    shake = false;
}

void CameraManager::OnUpdate() {
    if (!shake) return;
    // With shakeStrengh 0.5 and a start at 10.0, the shake still runs at 10.4 (0.5 > 0.4) and ends
    // at 10.5, where the two are equal. The else branch runs once per shake, as it clears the
    // flag.
    if (shakeStrengh > engine::Time::Now() - shakeTime) {
        SetNoise(kShakeFrequency, kShakeAmplitude);
    } else {
        SetNoise(0.0f, 0.0f);
        shake = false;
    }
}

void CameraManager::SetNoise(float frequencyGain, float amplitudeGain) {
    for (const engine::Ref<engine::Node>& camera : cameras) {
        auto* noise = camera->GetComponent<engine::CameraNoise>();
        if (!noise) throw engine::MissingReference("cameras (CameraNoise)");
        noise->frequencyGain = frequencyGain;
        noise->amplitudeGain = amplitudeGain;
    }
}

void CameraManager::ShakeCamera() {
    shake = true;
    shakeTime = engine::Time::Now();
}

engine::Node* CameraManager::CameraAt(int index) {
    if (index >= 0 && index < static_cast<int>(cameras.size()))
        return &*cameras[static_cast<std::size_t>(index)];
    // One flag serves every index: after a warning for -1, a later bad index returns null without
    // one.
    if (!_reportedIndex) {
        engine::Log::Warning("content: " + GetNode().Path() + ": CameraManager has no camera at index " +
                             std::to_string(index) + " (the list holds " + std::to_string(cameras.size()) +
                             ")");
        _reportedIndex = true;
    }
    return nullptr;
}

void CameraManager::SetCamera(int _cameraID) {
    engine::Node* chosen = CameraAt(_cameraID);
    if (!chosen) return;
    for (const engine::Ref<engine::Node>& camera : cameras) {
        VirtualCameraOf(*camera).priority = kIdlePriority;
    }
    // Has to follow the loop, which sets this camera to kIdlePriority as well.
    VirtualCameraOf(*chosen).priority = kLivePriority;
}

void CameraManager::SetCamera(const std::string& newCamera, float delay) {
    cameraName = newCamera;
    // The queued call reads cameraName when it fires, so a name set in the meantime is the one it
    // selects.
    Invoke(
        "SetCamera", [this] { SetCamera(); }, delay);
}

void CameraManager::SetCamera() {
    for (const engine::Ref<engine::Node>& camera : cameras) {
        // Without a match every camera drops to kIdlePriority, whereas a bad index leaves the
        // priorities as they were.
        VirtualCameraOf(*camera).priority = camera->Name() == cameraName ? kLivePriority : kIdlePriority;
    }
}

engine::Transform& CameraManager::GetCameraTransform(int _cameraID) {
    engine::Node* camera = CameraAt(_cameraID);
    // A reference cannot be empty, so a bad index throws here instead of being ignored.
    if (!camera) throw engine::MissingReference("cameras (index)");
    return camera->GetTransform();
}

}  // namespace game
