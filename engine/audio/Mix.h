// SPDX-License-Identifier: MIT
#pragma once

namespace engine {

// The arithmetic of the game's mix, shared by the sound device's settings, the ducking and the level tools,
// so that what a tool measures is what the game plays.
namespace mix {

inline constexpr float kDuckAttack = 120.0f;  // dB a second the music drops when a ducking sound starts
inline constexpr float kDuckRelease = 12.0f;  // dB a second it comes back once the sound has gone

// The level a sound in the world keeps at `distance` from the listener: OpenAL's clamped inverse distance
// with a roll-off of 1, as the device is set up: full up to `minDistance`, minDistance / distance beyond it,
// and no quieter past `maxDistance`.
float DistanceGain(float minDistance, float maxDistance, float distance);

// How many dB the music gives way to a sound that asks for `duckMusicDb` and is heard at the linear level
// `heardGain` (its volume times its distance gain): all of it at full level, less as the sound is quieter.
float DuckDb(float duckMusicDb, float heardGain);

// dB to a linear gain and back (silence is -200 dB).
float DbToGain(float db);
float GainToDb(float gain);

}  // namespace mix
}  // namespace engine
