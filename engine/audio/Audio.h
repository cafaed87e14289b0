// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "engine/audio/SoundClip.h"
#include "engine/core/Math.h"

namespace engine {

class Scene;
class AudioSource;
namespace audio_detail {
class AlDevice;
}

// The game's sound device and what belongs to all sound: the master volume, one-shots at a point.
//
// The app opens the device at start: the sound hardware, or the null device for headless runs, --mute and
// machines with no sound hardware. The null device is OpenAL's own mixer writing nowhere: sources play,
// stop and move through their clips exactly as on hardware, frame by frame, so game logic and tests run the
// same. Anything that plays before the app opened a device gets the null device. The silent device is
// the null device's clock alone (sources play, loop and stop on the same time line; nothing is mixed, so
// LastMixPeak stays 0): for runs where nothing is ever heard, at a fraction of the memory.
class Audio {
public:
    enum class DeviceKind { Hardware, Null, Silent };

    // Opens the device of `kind` (closing any open one); hardware falls back to the null device with one log
    // line. False only when not even the null device opens.
    static bool Open(DeviceKind kind);
    static void Close();
    static bool IsOpen();
    // The kind of device that is open (the null device when none has been asked for).
    static DeviceKind Kind();
    // Whether the open device is the silent one (opens none).
    static bool IsSilent();

    // The listener's gain over all sound, 0..1 (1 at start). Kept across scenes and devices.
    static void SetMasterVolume(float volume);
    static float MasterVolume();
    // Silences all sound while the game is out of the player's sight (the window lost focus, the app went to
    // the background), without touching the master volume the settings chose.
    static void SetMuted(bool muted);
    static bool IsMuted();

    // Plays `clip` once at `position` in the world at `volume`, from a node of its own ("One shot audio")
    // that goes when the clip ends; it keeps its full level up to the clip's own minimum distance. Returns
    // that source (valid this frame), or null for an empty clip.
    static AudioSource* PlayClipAtPoint(Scene& scene, const AssetRef<SoundClip>& clip, Vec3 position,
                                        float volume = 1.0f);

    // The loudest sample the null device mixed in the last frame: what the game would have sounded like
    // (tests hear levels, distance and the master volume with it). 0 on hardware.
    static float LastMixPeak();

    // Where the device hears from: the pose the scene's listener last gave it (the origin facing +z before
    // any). Read back from the device, so tests check what the sound really uses.
    struct ListenerPose {
        Vec3 position{0.0f};
        Vec3 forward{0.0f, 0.0f, 1.0f};
        Vec3 up{0.0f, 1.0f, 0.0f};
    };
    static ListenerPose Listener();

    // The open device, opening the null device on first use; null only when OpenAL cannot open even that
    // (logged once; every source is then silent and stopped). Engine code only.
    static audio_detail::AlDevice* Device();
    // Counts device openings: a voice made on an earlier device is not valid on this one.
    static int DeviceGeneration();
};

}  // namespace engine
