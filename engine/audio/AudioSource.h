// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <functional>

#include "engine/audio/SoundClip.h"
#include "engine/audio/detail/AlDevice.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace engine {

// Plays a sound clip from its node: flat (2D, at the listener: music, the interface) or in the world (3D,
// quieter with distance from the listener). Changes to the fields reach the sound in the frame's Audio step
// or at Play(), whichever comes first. Disabling the source stops it.
class AudioSource final : public Component {
public:
    enum class SpatialBlend { TwoD, ThreeD };
    enum class Bus { Effects, Music };

    AudioSource() = default;
    ~AudioSource() override;

    AssetRef<SoundClip> clip;                        // what plays
    float volume = 1.0f;                             // level
    float pitch = 1.0f;                              // playback rate; 2 is an octave up
    bool loop = false;                               // wraps at the end
    SpatialBlend spatialBlend = SpatialBlend::TwoD;  // flat or positioned
    float minDistance = 1.0f;                        // full level up to here (3D)
    float maxDistance = 50.0f;                       // no quieter past here (3D)
    bool playOnAwake = true;                         // plays from the start each time it becomes live
    // Which part of the mix it belongs to: the music gives way (ducks) under sounds whose clip asks for it;
    // effects never do.
    Bus bus = Bus::Effects;

    static const FieldTable& Fields();

    // Plays the clip from its start (again, if it was playing).
    void Play();
    void Stop();
    bool IsPlaying() const;
    // Seconds into the clip; setting it jumps there.
    float Time() const;
    void SetTime(float seconds);
    // How many times Play() started the clip (tests count sounds with it).
    int PlayCount() const { return _playCount; }
    // The level it plays at now: its volume times its bus's volume, lowered while the music gives way if it
    // is music.
    float HeardVolume() const;

    // The level of every source on `bus`, 0..1 (1 at start): the player's music and effects volumes. Kept
    // across scenes; sources take a change in the next Audio step.
    static void SetBusVolume(Bus bus, float level);
    static float BusVolume(Bus bus);

    // Told of every source that starts its clip (Play(), and playOnAwake), after it starts: the game's
    // captions listen here. One observer at a time; an empty one stops the telling.
    using PlayObserver = std::function<void(const AudioSource&)>;
    static void SetPlayObserver(PlayObserver observer);

    // Pushes changed fields and the node's position to the sound device (the audio system, each frame).
    void Sync();

private:
    void OnEnable() override;
    void OnDisable() override;

    // The voice on the current device, made on first need; 0 when there is none.
    std::uint32_t Voice();
    audio_detail::VoiceSettings Settings() const;

    std::uint32_t _voice = 0;               // OpenAL source on the device of _generation
    int _generation = -1;                   // which device opening the voice belongs to
    const SoundClip* _boundClip = nullptr;  // the clip on the voice
    AssetRef<SoundClip> _boundClipRef;      // keeps it alive while bound
    audio_detail::VoiceSettings _applied;   // what the device has
    bool _appliedValid = false;             // _applied is the device's state
    int _playCount = 0;                     // Play() calls

    static inline float _busVolume[2] = {1.0f, 1.0f};  // by Bus
    static inline PlayObserver _playObserver;          // told of every start
};

}  // namespace engine
