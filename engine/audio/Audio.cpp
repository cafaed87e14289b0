// SPDX-License-Identifier: MIT
#include "engine/audio/Audio.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/detail/AlDevice.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
// Keeps one process-wide sound device and the settings that outlast it. Open replaces the device,
// falling back to the null one, and Device() opens the null device on demand for the first caller
// that needs sound. Volume and mute are stored here and pushed to the device on each change and
// each opening, so a new device starts at the right level. The generation rises with each
// successful opening, which lets sources notice that their voices belong to an earlier device.
struct State {
    std::unique_ptr<audio_detail::AlDevice> device;  // the open device, if any
    float masterVolume = 1.0f;                       // kept across devices
    bool muted = false;                              // all sound silenced for now, master volume kept
    int generation = 0;                              // device openings
    bool failed = false;                             // not even the null device opened; not tried again
    // Whether the open device is the silent one, for the threads that make sounds while another opens it.
    std::atomic<bool> silent{false};
};
State& Global() {
    static State state;
    return state;
}
}  // namespace

bool Audio::Open(DeviceKind kind) {
    State& s = Global();
    s.silent = false;
    // The old device is closed before the next is opened, so a failed opening leaves no device at
    // all.
    s.device.reset();
    std::string error;
    if (kind == DeviceKind::Hardware) {
        s.device = audio_detail::AlDevice::Open(audio_detail::AlDevice::Kind::Hardware, error);
        if (!s.device) Log::Info("audio: " + error + "; the game runs with the null device (silent)");
    }
    if (kind == DeviceKind::Silent) {
        s.device = audio_detail::AlDevice::Open(audio_detail::AlDevice::Kind::Silent, error);
    }
    // Catches a failed hardware or silent opening as well as a direct request for the null device.
    if (!s.device) s.device = audio_detail::AlDevice::Open(audio_detail::AlDevice::Kind::Null, error);
    if (!s.device) {
        Log::Error("audio: " + error);
        return false;
    }
    ++s.generation;
    s.device->SetMasterGain(s.muted ? 0.0f : s.masterVolume);
    // Taken from the device that opened, not from `kind`: a silent request that fell back to the
    // null device reads false.
    s.silent = s.device->GetKind() == audio_detail::AlDevice::Kind::Silent;
    return true;
}

void Audio::Close() {
    Global().silent = false;
    Global().device.reset();
}

bool Audio::IsSilent() {
    // Reads just the atomic flag, so other threads never touch the device pointer while Open
    // replaces it.
    return Global().silent;
}

bool Audio::IsOpen() {
    return Global().device != nullptr;
}

Audio::DeviceKind Audio::Kind() {
    // Goes through Device(), so asking for the kind can open the null device; IsOpen never does.
    const audio_detail::AlDevice* device = Device();
    if (!device) return DeviceKind::Null;
    switch (device->GetKind()) {
        case audio_detail::AlDevice::Kind::Hardware:
            return DeviceKind::Hardware;
        case audio_detail::AlDevice::Kind::Silent:
            return DeviceKind::Silent;
        case audio_detail::AlDevice::Kind::Null:
            break;
    }
    return DeviceKind::Null;
}

audio_detail::AlDevice* Audio::Device() {
    State& s = Global();
    // A failure here stops further attempts on demand, while an explicit Open may still try.
    if (!s.device && !s.failed) s.failed = !Open(DeviceKind::Null);
    return s.device.get();
}

float Audio::LastMixPeak() {
    // Reads the pointer directly, so that a query doesn't open a device. Listener() does the same
    // and returns its default pose when none is open.
    const audio_detail::AlDevice* device = Global().device.get();
    return device ? device->LastMixPeak() : 0.0f;
}

Audio::ListenerPose Audio::Listener() {
    ListenerPose pose;
    if (const audio_detail::AlDevice* device = Global().device.get()) {
        device->GetListener(pose.position, pose.forward, pose.up);
    }
    return pose;
}

int Audio::DeviceGeneration() {
    return Global().generation;
}

void Audio::SetMasterVolume(float volume) {
    State& s = Global();
    s.masterVolume = std::clamp(volume, 0.0f, 1.0f);
    // While muted the new volume is just stored: setting 0.5 sends 0, and SetMuted(false) later
    // sends 0.5.
    if (s.device) s.device->SetMasterGain(s.muted ? 0.0f : s.masterVolume);
}

void Audio::SetMuted(bool muted) {
    State& s = Global();
    s.muted = muted;
    if (s.device) s.device->SetMasterGain(s.muted ? 0.0f : s.masterVolume);
}

bool Audio::IsMuted() {
    return Global().muted;
}

float Audio::MasterVolume() {
    return Global().masterVolume;
}

AudioSource* Audio::PlayClipAtPoint(Scene& scene, const AssetRef<SoundClip>& clip, Vec3 position,
                                    float volume) {
    if (!clip) return nullptr;
    Node& node = scene.CreateNode("One shot audio");
    node.GetTransform().SetPosition(position);
    auto& source = node.AddComponent<AudioSource>();
    source.clip = clip;
    source.volume = volume;
    source.spatialBlend = AudioSource::SpatialBlend::ThreeD;
    source.minDistance = clip->GetMix().minDistance;
    // Leaves the start to the Play call below, once the clip, place and distances are set, so that
    // OnEnable never starts it as well.
    source.playOnAwake = false;
    source.Play();
    scene.System<AudioSystem>().AddOneShot(source);
    return &source;
}

}  // namespace engine
