// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace engine {

// Hand-held shake of the virtual camera on the same node: smooth Perlin noise over a noise profile (how far
// and how fast each axis wanders), scaled by two gains the game drives. An amplitude gain of 0 holds the
// camera still; a frequency gain of 0 freezes the noise where it is.
class CameraNoise final : public Component {
public:
    float amplitudeGain = 1.0f;                  // multiplies the profile's amplitudes; 0: no shake
    float frequencyGain = 1.0f;                  // multiplies the profile's frequency; 0: noise frozen
    Vec3 positionAmplitude{0.01f, 0.01f, 0.0f};  // profile: x, y, z wander in the camera's frame
    Vec3 rotationAmplitude{0.4f, 0.4f, 0.2f};    // profile: pitch, yaw, roll wander
    float frequency = 0.5f;                      // profile: how fast the noise runs

    float noiseTime = 0.0f;  // where along the noise the camera is; run-time state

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
