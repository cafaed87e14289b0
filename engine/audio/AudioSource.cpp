// SPDX-License-Identifier: MIT
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <utility>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
// Plays a clip through a voice on the current sound device. Sync is the meeting point: it obtains
// a voice, binds the clip and sends the settings, each only when it differs from what the voice
// already has. Play and SetTime call it first, while Stop, IsPlaying and Time use an existing
// voice and never create one. A voice counts only while its stored generation equals the device's.
bool Same(const audio_detail::VoiceSettings& a, const audio_detail::VoiceSettings& b) {
    return a.gain == b.gain && a.pitch == b.pitch && a.loop == b.loop && a.spatial == b.spatial &&
           a.position == b.position && a.minDistance == b.minDistance && a.maxDistance == b.maxDistance;
}
}  // namespace

const FieldTable& AudioSource::Fields() {
    static const FieldTable table =
        FieldTable::Of<AudioSource>()
            .Config("clip", &AudioSource::clip)
            .Config("volume", &AudioSource::volume)
            .Range(0.0, 1.0)
            .Config("pitch", &AudioSource::pitch)
            .AtLeast(0.0)
            .Config("loop", &AudioSource::loop)
            .Enum("spatialBlend", &AudioSource::spatialBlend, {"2D", "3D"})
            .Config("minDistance", &AudioSource::minDistance)
            .Unit("units")
            .AtLeast(0.0)
            .Config("maxDistance", &AudioSource::maxDistance)
            .Unit("units")
            .AtLeast(0.0)
            .Config("playOnAwake", &AudioSource::playOnAwake)
            .Enum("bus", &AudioSource::bus, {"Effects", "Music"})
            .Property<bool>(
                "isPlaying", [](const AudioSource& s) { return s.IsPlaying(); }, nullptr)
            .Property<float>(
                "time", [](const AudioSource& s) { return s.Time(); }, nullptr)
            .Property<int>(
                "playCount", [](const AudioSource& s) { return s.PlayCount(); }, nullptr)
            .Property<float>(
                "heardVolume", [](const AudioSource& s) { return s.HeardVolume(); }, nullptr)
            .Operation("Play", &AudioSource::Play)
            .Operation("Stop", &AudioSource::Stop)
            .Build();
    return table;
}

std::uint32_t AudioSource::Voice() {
    audio_detail::AlDevice* device = Audio::Device();
    // 0 stands for no voice, which callers take as nothing to do.
    if (!device) return 0;
    if (_generation != Audio::DeviceGeneration()) {
        // A voice of a closed device is gone with it.
        _voice = device->CreateVoice();
        _generation = Audio::DeviceGeneration();
        // The new voice has no clip or settings yet. Clearing what was remembered of the old one
        // makes Sync send both again.
        _boundClip = nullptr;
        _boundClipRef.reset();
        _appliedValid = false;
    }
    return _voice;
}

float AudioSource::HeardVolume() const {
    // The levels multiply: volume 0.5 on a bus at 0.8 gives 0.4, and for music a system gain of
    // 0.5 lowers that to 0.2. Without an AudioSystem the music gain is left out.
    const float level = volume * BusVolume(bus);
    if (bus != Bus::Music) return level;
    const auto* system = GetScene().FindSystem<AudioSystem>();
    return system ? level * system->MusicGain() : level;
}

void AudioSource::SetBusVolume(Bus bus, float level) {
    // The levels are shared by all sources and indexed by the enum's number. A change reaches a
    // voice at its next Sync.
    _busVolume[static_cast<int>(bus)] = std::clamp(level, 0.0f, 1.0f);
}

float AudioSource::BusVolume(Bus bus) {
    return _busVolume[static_cast<int>(bus)];
}

audio_detail::VoiceSettings AudioSource::Settings() const {
    audio_detail::VoiceSettings s;
    s.gain = HeardVolume();
    s.pitch = pitch;
    s.loop = loop;
    s.spatial = spatialBlend == SpatialBlend::ThreeD;
    // A 2D source leaves the position as constructed, so moving its node causes no new Apply.
    if (s.spatial) s.position = GetNode().GetTransform().Position();
    s.minDistance = minDistance;
    s.maxDistance = maxDistance;
    return s;
}

void AudioSource::Sync() {
    const std::uint32_t voice = Voice();
    if (voice == 0) return;
    audio_detail::AlDevice& device = *Audio::Device();
    if (clip.get() != _boundClip) {
        device.SetClip(voice, clip);
        _boundClip = clip.get();
        // Holding a reference keeps the bound clip alive, so a new clip can't take its address and
        // pass for the old one in the test above.
        _boundClipRef = clip;
    }
    const audio_detail::VoiceSettings wanted = Settings();
    // The comparison is exact, so even the smallest change is sent. `_appliedValid` forces the
    // first send to a new voice, whatever `_applied` still holds.
    if (!_appliedValid || !Same(wanted, _applied)) {
        device.Apply(voice, wanted);
        _applied = wanted;
        _appliedValid = true;
    }
}

void AudioSource::Play() {
    // Counts requests, including those without a clip or device; the observer below is likewise
    // told of each one.
    ++_playCount;
    Sync();
    if (_voice != 0) Audio::Device()->Play(_voice);
    if (_playObserver) _playObserver(*this);
}

void AudioSource::SetPlayObserver(PlayObserver observer) {
    _playObserver = std::move(observer);
}

void AudioSource::Stop() {
    // The generation is compared because a number from an earlier device could name another
    // source's voice on this one.
    if (_voice != 0 && _generation == Audio::DeviceGeneration()) Audio::Device()->Stop(_voice);
}

bool AudioSource::IsPlaying() const {
    return _voice != 0 && _generation == Audio::DeviceGeneration() && Audio::Device()->IsPlaying(_voice);
}

float AudioSource::Time() const {
    if (_voice == 0 || _generation != Audio::DeviceGeneration()) return 0.0f;
    return Audio::Device()->Offset(_voice);
}

void AudioSource::SetTime(float seconds) {
    // Binds the clip first, so that a source can be moved to a time before its first Play.
    Sync();
    if (_voice != 0) Audio::Device()->SetOffset(_voice, seconds);
}

void AudioSource::OnEnable() {
    GetScene().System<AudioSystem>().Add(*this);
    // A source without a clip at this moment stays stopped; assigning one later doesn't start it.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (auto* system = GetScene().FindSystem<AudioSystem>()) system->Remove(*this);
}

AudioSource::~AudioSource() {
    // IsOpen is asked because Device() would open a null device after Close, and destroying a
    // source must not do that. Voices of an earlier device went with it and need no call.
    if (_voice != 0 && _generation == Audio::DeviceGeneration() && Audio::IsOpen()) {
        Audio::Device()->DestroyVoice(_voice);
    }
}

}  // namespace engine
