// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace engine {

// Hand-held shake of the virtual camera on the same node: smooth Perlin noise over a noise profile (how far
// and how fast each axis wanders), scaled by two gains the game drives. An amplitude gain of 0 holds the
// camera still; a frequency gain of 0 freezes the noise where it is.
//
// Scene keys:
//   "amplitudeGain"      multiplier of the profile's amplitudes, default 1
//   "frequencyGain"      multiplier of the profile's frequency, default 1
//   "positionAmplitude"  profile: [x, y, z] world units in the camera's frame, default [0.01, 0.01, 0]
//   "rotationAmplitude"  profile: [pitch, yaw, roll] degrees, default [0.4, 0.4, 0.2]
//   "frequency"          profile: noise cycles per second, default 0.5
class CameraNoise final : public Component {
public:
    float amplitudeGain = 1.0f;                  // 0: no shake
    float frequencyGain = 1.0f;                  // 0: noise frozen
    Vec3 positionAmplitude{0.01f, 0.01f, 0.0f};  // world units
    Vec3 rotationAmplitude{0.4f, 0.4f, 0.2f};    // degrees
    float frequency = 0.5f;                      // cycles per second

    float noiseTime = 0.0f;                      // where along the noise the camera is; run-time state

    static const FieldTable& Fields();

    struct Offset {
        Vec3 position{0.0f};         // in the camera's frame, world units
        Vec3 rotationDegrees{0.0f};  // pitch, yaw, roll
    };
    // Moves along the noise by `deltaTime` and returns this frame's offset.
    Offset Advance(float deltaTime);
    // The offset at the current place along the noise.
    Offset Current() const;
};

}  // namespace engine
