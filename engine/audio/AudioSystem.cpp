// SPDX-License-Identifier: MIT
#include "engine/audio/AudioSystem.h"

#include "engine/core/Input.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mix.h"
#include "engine/audio/detail/AlDevice.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"

namespace engine {

// Keeps lists of live sources and listeners and, once a frame, brings the sound device up to date
// with them. A frame step settles muting and the listener's pose, works out how far the music is
// lowered, lets the sources push their settings, then advances the device and clears finished
// one-shots. The constructor takes in components that are already live; later ones come and go
// through Add and Remove. Both lists hold raw pointers that are used unchecked, so a component
// must be removed before it is destroyed.
AudioSystem::AudioSystem(Scene& scene) : _scene(scene) {
    for (Component* c : scene.AllComponents()) {
        if (!c->IsLive()) continue;
        if (auto* source = dynamic_cast<AudioSource*>(c)) _sources.push_back(source);
        if (auto* listener = dynamic_cast<AudioListener*>(c)) _listeners.push_back(listener);
    }
}

void AudioSystem::Add(AudioSource& source) {
    // A source listed twice would be synced twice a frame.
    if (std::find(_sources.begin(), _sources.end(), &source) == _sources.end()) _sources.push_back(&source);
}

void AudioSystem::Remove(AudioSource& source) {
    std::erase(_sources, &source);
}

void AudioSystem::Add(AudioListener& listener) {
    if (std::find(_listeners.begin(), _listeners.end(), &listener) != _listeners.end()) return;
    _listeners.push_back(&listener);
    // Listener() takes the front, so a listener switched off and on again regains its place: with
    // sequences 3 and 7 live, 3 is in effect.
    std::sort(_listeners.begin(), _listeners.end(),
              [](const AudioListener* a, const AudioListener* b) { return a->Sequence() < b->Sequence(); });
}

void AudioSystem::Remove(AudioListener& listener) {
    std::erase(_listeners, &listener);
}

void AudioSystem::AddOneShot(AudioSource& source) {
    // Held by Ref because the node may be destroyed before its clip ends; the frame step then
    // finds null and drops the entry.
    _oneShots.emplace_back(&source);
}

AudioListener* AudioSystem::Listener() const {
    return _listeners.empty() ? nullptr : _listeners.front();
}

float AudioSystem::MusicGain() const {
    return mix::DbToGain(-_musicDuckDb);
}

float AudioSystem::HeardGain(const AudioSource& source) const {
    // The music duck is left out of this level.
    const float level = source.volume * AudioSource::BusVolume(source.bus);
    if (source.spatialBlend != AudioSource::SpatialBlend::ThreeD) return level;
    const AudioListener* listener = Listener();
    // With no listener, distance is measured from the world origin.
    const Vec3 ears = listener ? listener->GetTransform().Position() : Vec3{0.0f};
    const float distance = glm::distance(ears, source.GetTransform().Position());
    return level * mix::DistanceGain(source.minDistance, source.maxDistance, distance);
}

void AudioSystem::Duck(float seconds) {
    float wanted = 0.0f;
    for (const AudioSource* source : _sources) {
        // Music never asks for a duck, so it cannot lower itself.
        if (source->bus == AudioSource::Bus::Music || !source->clip || !source->IsPlaying()) continue;
        // Asks do not add up: 6 dB and 10 dB together give 10.
        wanted = std::max(wanted, mix::DuckDb(source->clip->GetMix().duckMusicDb, HeardGain(*source)));
    }
    if (wanted > _musicDuckDb) {
        // At 120 dB a second, a 1/60 s frame moves 2 dB, so a 12 dB duck takes six frames; min
        // stops it overshooting.
        _musicDuckDb = std::min(wanted, _musicDuckDb + mix::kDuckAttack * seconds);
    } else {
        _musicDuckDb = std::max(wanted, _musicDuckDb - mix::kDuckRelease * seconds);
    }
}

void AudioSystem::OnFrameStep(FrameStep /*step*/) {
    audio_detail::AlDevice* device = Audio::Device();
    if (!device) return;
    // Out of the player's sight (the window without focus, the app in the background) the game is silent.
    if (const bool away = !Input::Current().HasFocus(); away != Audio::IsMuted()) Audio::SetMuted(away);
    if (const AudioListener* listener = Listener()) {
        const Transform& t = listener->GetTransform();
        device->SetListener(t.Position(), t.Forward(), t.Up());
    }
    // Sound runs in real time: a paused game (time scale 0) still hears its music go on.
    const float seconds = Time::UnscaledDeltaTime();
    // Runs before the sources sync, so the duck level is already this frame's when they do.
    Duck(seconds);
    for (AudioSource* source : _sources) source->Sync();
    device->Advance(seconds);
    std::erase_if(_oneShots, [](const Ref<AudioSource>& ref) {
        AudioSource* source = ref.Get();
        if (!source) return true;
        if (source->IsPlaying()) return false;
        source->GetNode().Destroy();
        return true;
    });
}

}  // namespace engine
