// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class SoundClip;
}

namespace engine::audio_detail {

// What a voice plays like; applied whole, only the changed parts reach OpenAL.
struct VoiceSettings {
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool spatial = false;       // 3D: positioned and attenuated; 2D: at the listener
    Vec3 position{0.0f};        // world position (3D)
    float minDistance = 1.0f;   // full level up to here
    float maxDistance = 50.0f;  // no more attenuation past here
};

// The OpenAL Soft device and context, and the voices (OpenAL sources) and sample buffers on it.
// Two kinds: the sound hardware, which plays in real time, and the null device, an OpenAL loopback device
// whose mix goes nowhere. The null device mixes exactly the frame's time each frame, so play state,
// positions in clips and volumes run as they would on hardware, with no sound card, deterministically.
// A third kind, the silent device, keeps only the clock: voices play, loop, stop at the end of their clips
// and report where they are as on the null device, but nothing is mixed, no OpenAL context is made and no
// samples are copied (a headless or muted run, where nothing is ever heard, needs no more).
// OpenAL's coordinates are right-handed; the world's z is mirrored on the way in so left stays left.
class AlDevice {
public:
    enum class Kind { Hardware, Null, Silent };

    // Null when the device cannot be opened (`error` says why).
    static std::unique_ptr<AlDevice> Open(Kind kind, std::string& error);
    ~AlDevice();
    AlDevice(const AlDevice&) = delete;
    AlDevice& operator=(const AlDevice&) = delete;

    Kind GetKind() const { return _kind; }

    // A new voice; 0 when OpenAL has none left.
    std::uint32_t CreateVoice();
    void DestroyVoice(std::uint32_t voice);
    // Puts `clip` (or nothing) on a stopped voice; its samples go to OpenAL the first time any voice uses it.
    void SetClip(std::uint32_t voice, const std::shared_ptr<const SoundClip>& clip);
    void Apply(std::uint32_t voice, const VoiceSettings& settings);
    void Play(std::uint32_t voice);  // from the start
    void Stop(std::uint32_t voice);
    bool IsPlaying(std::uint32_t voice) const;
    float Offset(std::uint32_t voice) const;  // seconds into the clip
    void SetOffset(std::uint32_t voice, float seconds);

    void SetListener(Vec3 position, Vec3 forward, Vec3 up);
    // Where OpenAL hears from now, in world coordinates (read back from it).
    void GetListener(Vec3& position, Vec3& forward, Vec3& up) const;
    void SetMasterGain(float gain);
    // The null device mixes `seconds` of sound, which moves every voice on; the hardware plays by itself.
    void Advance(float seconds);
    // The loudest sample of the null device's last Advance (0 on hardware and the silent device): what the
    // frame would have sounded.
    float LastMixPeak() const { return _lastPeak; }
    // Voices made and not destroyed (tests, leaks).
    int VoiceCount() const { return _voices; }

private:
    AlDevice(Kind kind, void* device, void* context);
    void AdvanceSilent(float seconds);
    unsigned BufferFor(const std::shared_ptr<const SoundClip>& clip);

    // A voice of the silent device: what OpenAL would know of a source's place in its clip.
    struct SilentVoice {
        std::shared_ptr<const SoundClip> clip;  // null: nothing to play
        VoiceSettings settings;
        bool playing = false;
        double offset = 0.0;  // seconds into the clip
    };
    SilentVoice* Silent(std::uint32_t voice);
    const SilentVoice* Silent(std::uint32_t voice) const;

    struct Buffer {
        std::weak_ptr<const SoundClip> clip;  // freed clips let their buffer go
        unsigned id = 0;                      // OpenAL buffer name
    };

    Kind _kind;  // hardware or null
    // OpenAL's handles, kept opaque here so no OpenAL header leaves this folder's sources.
    void* _device;                 // the ALCdevice
    void* _context;                // its one context, current while the device lives
    void* _render = nullptr;       // the loopback's mixer, alcRenderSamplesSOFT (null device)
    std::vector<float> _scratch;   // where the null device's mix goes
    double _pendingSamples = 0.0;  // fractions of a sample not mixed yet
    std::unordered_map<std::uint64_t, Buffer> _buffers;  // by clip id
    int _voices = 0;                                     // live voices
    float _lastPeak = 0.0f;                              // loudest sample of the last Advance
    // The silent device's state, all of it kept here.
    std::unordered_map<std::uint32_t, SilentVoice> _silentVoices;
    std::uint32_t _nextSilentVoice = 1;
    Vec3 _listenerPosition{0.0f};
    Vec3 _listenerForward{0.0f, 0.0f, 1.0f};
    Vec3 _listenerUp{0.0f, 1.0f, 0.0f};
};

}  // namespace engine::audio_detail
