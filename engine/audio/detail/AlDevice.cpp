// SPDX-License-Identifier: MIT
#include "engine/audio/detail/AlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/audio/SoundClip.h"
#include "engine/core/Log.h"

namespace engine::audio_detail {
namespace {
// Drives voices in one of two ways, chosen once by Open. On the hardware and null kinds a voice
// number is an OpenAL source name, and calls go to the context that Open made current. On the
// silent kind it is a key into a map of clip, settings and offset, and no OpenAL call is made. The
// usual path is CreateVoice, SetClip, Apply, Play, then Advance each frame, which moves time on
// for the null and silent kinds. Voice 0 means no voice, and the voice methods ignore it, so a
// failed CreateVoice needs no special care from callers.
constexpr int kNullRate = 44100;
constexpr int kScratchFrames = 1024;

// Mirrors z: the world is left-handed, OpenAL right-handed.
void ToAl(Vec3 v, float out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}
Vec3 FromAl(const float v[3]) {
    return {v[0], v[1], -v[2]};
}
}  // namespace

std::unique_ptr<AlDevice> AlDevice::Open(Kind kind, std::string& error) {
    // A silent device has null handles, which is why the methods below must branch on the kind
    // before they touch OpenAL.
    if (kind == Kind::Silent) return std::unique_ptr<AlDevice>(new AlDevice(kind, nullptr, nullptr));
    ALCdevice* device = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;
    std::vector<ALCint> attributes;
    if (kind == Kind::Hardware) {
        device = alcOpenDevice(nullptr);
        if (!device) {
            error = "no sound device could be opened";
            return nullptr;
        }
    } else {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
            error = "OpenAL has no loopback device (ALC_SOFT_loopback)";
            return nullptr;
        }
        // The loopback functions belong to an extension, so they are looked up at run time instead
        // of linked.
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        device = open ? open(nullptr) : nullptr;
        if (!device || !render) {
            error = "the OpenAL loopback device could not be opened";
            return nullptr;
        }
        // Mono output: the mix is thrown away, so it is kept as cheap as OpenAL allows.
        attributes = {ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT,
                      ALC_FLOAT_SOFT,           ALC_FREQUENCY, kNullRate};
    }
    // OpenAL reads the attribute list up to a zero. For hardware the list is this zero alone,
    // which asks for the defaults.
    attributes.push_back(0);
    ALCcontext* context = alcCreateContext(device, attributes.data());
    if (!context || !alcMakeContextCurrent(context)) {
        // A context has to go before the device it was made on, here and in the destructor.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        error = "OpenAL could not make a context on the sound device";
        return nullptr;
    }
    // Gain is min / (min + (distance - min)) for a spatial voice, with the distance held between
    // its min and max. With 1 and 50, a voice 4 units away plays at 0.25, and beyond 50 it stays
    // at 0.02.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    std::unique_ptr<AlDevice> result(new AlDevice(kind, device, context));
    result->_render = reinterpret_cast<void*>(render);
    return result;
}

AlDevice::AlDevice(Kind kind, void* device, void* context) : _kind(kind), _device(device), _context(context) {
    if (_kind == Kind::Null) _scratch.resize(kScratchFrames);
}

// Teardown order matters: buffers are deleted while the context is still current, then the context
// is released, destroyed, and its device closed.
AlDevice::~AlDevice() {
    if (_kind == Kind::Silent) return;
    for (auto& [id, buffer] : _buffers) alDeleteBuffers(1, &buffer.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(_context));
    alcCloseDevice(static_cast<ALCdevice*>(_device));
}

AlDevice::SilentVoice* AlDevice::Silent(std::uint32_t voice) {
    auto it = _silentVoices.find(voice);
    return it == _silentVoices.end() ? nullptr : &it->second;
}

const AlDevice::SilentVoice* AlDevice::Silent(std::uint32_t voice) const {
    auto it = _silentVoices.find(voice);
    return it == _silentVoices.end() ? nullptr : &it->second;
}

std::uint32_t AlDevice::CreateVoice() {
    if (_kind == Kind::Silent) {
        // Numbers start at 1, so 0 keeps its meaning of no voice.
        const std::uint32_t voice = _nextSilentVoice++;
        _silentVoices.emplace(voice, SilentVoice{});
        ++_voices;
        return voice;
    }
    // Clears any error left by earlier calls, so the check below speaks for alGenSources alone.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;
    ++_voices;
    return source;
}

void AlDevice::DestroyVoice(std::uint32_t voice) {
    if (voice == 0) return;
    if (_kind == Kind::Silent) {
        // Counts down only when the voice existed, so destroying one twice leaves the count right.
        if (_silentVoices.erase(voice) > 0) --_voices;
        return;
    }
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, 0);
    alDeleteSources(1, &voice);
    --_voices;
}

// Returns the OpenAL buffer for a clip, uploading its samples on first use and sharing it between
// voices afterwards. The map holds the clip weakly, so a cached buffer does not keep the clip
// alive. Expired entries are swept only on a miss, which keeps the common lookup cheap.
unsigned AlDevice::BufferFor(const std::shared_ptr<const SoundClip>& clip) {
    if (auto it = _buffers.find(clip->Id()); it != _buffers.end()) return it->second.id;
    // Buffers of clips nobody holds any more are freed when the next one comes in.
    for (auto it = _buffers.begin(); it != _buffers.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.id);
            it = _buffers.erase(it);
        } else {
            ++it;
        }
    }
    const std::vector<std::int16_t>& pcm = clip->Pcm();
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->SampleRate());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        Log::Warning("audio: OpenAL refused the samples of \"" + clip->Name() + "\"; it plays silent");
        // The failure is not cached, so the next SetClip with this clip tries the upload again.
        // Buffer 0 leaves the source empty, and Play then does nothing.
        return 0;
    }
    _buffers.emplace(clip->Id(), Buffer{clip, buffer});
    return buffer;
}

void AlDevice::SetClip(std::uint32_t voice, const std::shared_ptr<const SoundClip>& clip) {
    if (voice == 0) return;
    const bool playable = clip && clip->SampleCount() > 0;
    if (_kind == Kind::Silent) {
        // Replacing the whole record stops the voice and returns it to offset 0, while its
        // settings carry over. A clip without samples is stored as null, so Play has a single case
        // to test.
        if (SilentVoice* v = Silent(voice)) *v = SilentVoice{playable ? clip : nullptr, v->settings};
        return;
    }
    // OpenAL refuses to change the buffer of a playing source, so the stop has to come first.
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, playable ? static_cast<ALint>(BufferFor(clip)) : 0);
}

void AlDevice::Apply(std::uint32_t voice, const VoiceSettings& settings) {
    if (voice == 0) return;
    if (_kind == Kind::Silent) {
        if (SilentVoice* v = Silent(voice)) v->settings = settings;
        return;
    }
    alSourcef(voice, AL_GAIN, std::max(0.0f, settings.gain));
    // AdvanceSilent clamps pitch to the same range, so silent voices run at the same speed as
    // audible ones.
    alSourcef(voice, AL_PITCH, std::clamp(settings.pitch, 0.01f, 8.0f));
    alSourcei(voice, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
    float position[3] = {0.0f, 0.0f, 0.0f};
    if (settings.spatial) ToAl(settings.position, position);
    // A 2D voice sits at the origin relative to the listener with no rolloff, so moving the
    // listener changes neither its direction nor its level.
    alSourcei(voice, AL_SOURCE_RELATIVE, settings.spatial ? AL_FALSE : AL_TRUE);
    alSourcefv(voice, AL_POSITION, position);
    alSourcef(voice, AL_ROLLOFF_FACTOR, settings.spatial ? 1.0f : 0.0f);
    alSourcef(voice, AL_REFERENCE_DISTANCE, std::max(0.01f, settings.minDistance));
    // Keeps the far limit from falling below the near one: a min of 10 with a max of 5 gives 10.
    alSourcef(voice, AL_MAX_DISTANCE, std::max(settings.minDistance, settings.maxDistance));
}

void AlDevice::Play(std::uint32_t voice) {
    if (voice == 0) return;
    if (_kind == Kind::Silent) {
        // A voice is marked playing only when it has a clip, and SetClip clears the mark.
        // SetOffset and AdvanceSilent rely on this when they use the clip of a playing voice
        // without a null check.
        if (SilentVoice* v = Silent(voice); v && v->clip) {
            v->playing = true;
            v->offset = 0.0;
        }
        return;
    }
    ALint buffer = 0;
    alGetSourcei(voice, AL_BUFFER, &buffer);
    if (buffer == 0) return;
    // Puts the source back at the start of its clip, whatever state it was in.
    alSourceRewind(voice);
    alSourcePlay(voice);
}

void AlDevice::Stop(std::uint32_t voice) {
    if (voice == 0) return;
    if (_kind == Kind::Silent) {
        if (SilentVoice* v = Silent(voice)) {
            v->playing = false;
            v->offset = 0.0;
        }
        return;
    }
    alSourceStop(voice);
}

bool AlDevice::IsPlaying(std::uint32_t voice) const {
    if (voice == 0) return false;
    if (_kind == Kind::Silent) {
        const SilentVoice* v = Silent(voice);
        return v && v->playing;
    }
    // Starting from stopped means a query that fails reads as not playing.
    ALint state = AL_STOPPED;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

float AlDevice::Offset(std::uint32_t voice) const {
    if (voice == 0) return 0.0f;
    if (_kind == Kind::Silent) {
        const SilentVoice* v = Silent(voice);
        return v && v->playing ? static_cast<float>(v->offset) : 0.0f;
    }
    float seconds = 0.0f;
    alGetSourcef(voice, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void AlDevice::SetOffset(std::uint32_t voice, float seconds) {
    if (voice == 0) return;
    if (_kind == Kind::Silent) {
        // As OpenAL: a place past the clip's end is refused, and a stopped voice starts from the top anyway.
        SilentVoice* v = Silent(voice);
        if (v && v->playing && seconds < v->clip->Duration()) v->offset = std::max(0.0f, seconds);
        return;
    }
    alSourcef(voice, AL_SEC_OFFSET, std::max(0.0f, seconds));
}

void AlDevice::SetListener(Vec3 position, Vec3 forward, Vec3 up) {
    if (_kind == Kind::Silent) {
        _listenerPosition = position;
        _listenerForward = forward;
        _listenerUp = up;
        return;
    }
    float p[3];
    ToAl(position, p);
    // OpenAL takes both directions in one array of six: forward in the first three, up in the last
    // three.
    float orientation[6];
    ToAl(forward, orientation);
    ToAl(up, orientation + 3);
    alListenerfv(AL_POSITION, p);
    alListenerfv(AL_ORIENTATION, orientation);
}

void AlDevice::GetListener(Vec3& position, Vec3& forward, Vec3& up) const {
    if (_kind == Kind::Silent) {
        position = _listenerPosition;
        forward = _listenerForward;
        up = _listenerUp;
        return;
    }
    float p[3] = {0.0f, 0.0f, 0.0f};
    // These are OpenAL's own defaults. Mirrored by FromAl, forward becomes +z, the same as the
    // silent device's starting listener.
    float orientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
    alGetListenerfv(AL_POSITION, p);
    alGetListenerfv(AL_ORIENTATION, orientation);
    position = FromAl(p);
    forward = FromAl(orientation);
    up = FromAl(orientation + 3);
}

void AlDevice::SetMasterGain(float gain) {
    if (_kind == Kind::Silent) return;
    alListenerf(AL_GAIN, std::max(0.0f, gain));
}

void AlDevice::Advance(float seconds) {
    if (_kind == Kind::Silent) {
        AdvanceSilent(seconds);
        return;
    }
    if (_kind != Kind::Null || seconds <= 0.0f) return;
    // Frame times rarely make whole samples, so the fraction is carried over to keep the clock
    // from drifting. At 1/128 s a frame is 344.53125 samples: the first call mixes 344, and the
    // second, with 0.53125 carried, mixes 345.
    _pendingSamples += static_cast<double>(seconds) * kNullRate;
    auto frames = static_cast<long>(_pendingSamples);
    _pendingSamples -= static_cast<double>(frames);
    _lastPeak = 0.0f;
    while (frames > 0) {
        // The scratch buffer bounds each render call, so 2500 frames are mixed as 1024, 1024 and
        // 452. Each chunk overwrites the last, so the peak is gathered before the next one.
        const int chunk = static_cast<int>(std::min<long>(frames, kScratchFrames));
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(_render)(static_cast<ALCdevice*>(_device), _scratch.data(),
                                                          chunk);
        for (int i = 0; i < chunk; ++i)
            _lastPeak = std::max(_lastPeak, std::fabs(_scratch[static_cast<std::size_t>(i)]));
        frames -= chunk;
    }
}

void AlDevice::AdvanceSilent(float seconds) {
    if (seconds <= 0.0f) return;
    for (auto& [id, v] : _silentVoices) {
        if (!v.playing) continue;
        const double length = v.clip->Duration();
        // Pitch scales clip time: at pitch 2, half a second of frame time moves the offset by one
        // second.
        v.offset += static_cast<double>(seconds) * std::clamp(v.settings.pitch, 0.01f, 8.0f);
        if (v.offset < length) continue;
        if (v.settings.loop && length > 0.0) {
            // The remainder carries over so loops keep time. In a 2 s clip, 1.9 plus 0.5 wraps to
            // 0.4, and a step longer than several loops still lands inside the clip. The length
            // test above keeps fmod from dividing by zero.
            v.offset = std::fmod(v.offset, length);
        } else {
            v.playing = false;
            v.offset = 0.0;
        }
    }
}

}  // namespace engine::audio_detail
