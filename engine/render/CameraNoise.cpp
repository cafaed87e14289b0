// SPDX-License-Identifier: MIT
#include "engine/render/CameraNoise.h"

#include <glm/gtc/noise.hpp>

namespace engine {
namespace {
// Each channel reads its own line through the 2D noise field, so the six never move in step.
float Channel(float time, int channel) {
    // Rows start at 3.7 and lie 17.31 apart: channel 0 reads y = 3.7 and channel 1 reads y =
    // 21.01. Being more than a grid cell apart, they interpolate between different grid rows.
    return glm::perlin(Vec2(time, 17.31f * static_cast<float>(channel) + 3.7f));
}
}  // namespace

const FieldTable& CameraNoise::Fields() {
    static const FieldTable table = FieldTable::Of<CameraNoise>()
                                        .Config("amplitudeGain", &CameraNoise::amplitudeGain)
                                        .Config("frequencyGain", &CameraNoise::frequencyGain)
                                        .Config("positionAmplitude", &CameraNoise::positionAmplitude)
                                        .Unit("units")
                                        .Config("rotationAmplitude", &CameraNoise::rotationAmplitude)
                                        .Unit("degrees")
                                        .Config("frequency", &CameraNoise::frequency)
                                        .Unit("cycles/s")
                                        .State("noiseTime", &CameraNoise::noiseTime)
                                        .Build();
    return table;
}

CameraNoise::Offset CameraNoise::Advance(float deltaTime) {
    // Summing steps, rather than scaling a total time, lets the game change frequencyGain without
    // a jump in the noise. At the default frequency and gain, a 0.02 s frame adds 0.01.
    noiseTime += deltaTime * frequency * frequencyGain;
    return Current();
}

CameraNoise::Offset CameraNoise::Current() const {
    Offset offset;
    // The default offset is all zeros. Advance() still moves noiseTime at zero gain, so the shake
    // resumes further along.
    if (amplitudeGain == 0.0f) return offset;
    for (int axis = 0; axis < 3; ++axis) {
        offset.position[axis] = amplitudeGain * positionAmplitude[axis] * Channel(noiseTime, axis);
        // Channels 0 to 2 drive position and 3 to 5 rotation.
        offset.rotationDegrees[axis] = amplitudeGain * rotationAmplitude[axis] * Channel(noiseTime, axis + 3);
    }
    return offset;
}

}  // namespace engine
