// SPDX-License-Identifier: MIT
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/detail/AlDevice.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"

namespace engine {

AudioSystem::AudioSystem(Scene& scene) : _scene(scene) {
    for (Component* c : scene.AllComponents()) {
        if (!c->IsLive()) continue;
        if (auto* source = dynamic_cast<AudioSource*>(c)) _sources.push_back(source);
        if (auto* listener = dynamic_cast<AudioListener*>(c)) _listeners.push_back(listener);
    }
}

void AudioSystem::Add(AudioSource& source) {
    if (std::find(_sources.begin(), _sources.end(), &source) == _sources.end()) _sources.push_back(&source);
}

void AudioSystem::Remove(AudioSource& source) { std::erase(_sources, &source); }

void AudioSystem::Add(AudioListener& listener) {
    if (std::find(_listeners.begin(), _listeners.end(), &listener) != _listeners.end()) return;
    _listeners.push_back(&listener);
    std::sort(_listeners.begin(), _listeners.end(),
              [](const AudioListener* a, const AudioListener* b) { return a->Sequence() < b->Sequence(); });
}

void AudioSystem::Remove(AudioListener& listener) { std::erase(_listeners, &listener); }

void AudioSystem::AddOneShot(AudioSource& source) { _oneShots.emplace_back(&source); }

AudioListener* AudioSystem::Listener() const { return _listeners.empty() ? nullptr : _listeners.front(); }

void AudioSystem::OnFrameStep(FrameStep /*step*/) {
    audio_detail::AlDevice* device = Audio::Device();
    if (!device) return;
    if (const AudioListener* listener = Listener()) {
        const Transform& t = listener->GetTransform();
        device->SetListener(t.Position(), t.Forward(), t.Up());
    }
    for (AudioSource* source : _sources) source->Sync();
    // Sound runs in real time: a paused game (time scale 0) still hears its music go on.
    device->Advance(Time::UnscaledDeltaTime());
    std::erase_if(_oneShots, [](const Ref<AudioSource>& ref) {
        AudioSource* source = ref.Get();
        if (!source) return true;
        if (source->IsPlaying()) return false;
        source->GetNode().Destroy();
        return true;
    });
}

}  // namespace engine
