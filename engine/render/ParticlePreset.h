// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Assets.h"

namespace engine {

enum class ParticleShape { Point, Sphere, Cone, Box };          // where particles start
enum class ParticleSprite { Disc, Square, Spark, Mark, Ring };  // what a billboard shows
enum class ParticleBlend { Alpha, Additive };                   // how it blends

// A burst of particles at a time of the emitter's cycle.
struct ParticleBurst {
    float time = 0.0f;  // seconds into the cycle
    int count = 10;     // particles at once
};

// The look and motion of a particle effect, shared by every emitter that names it.
// Content: content/particles/*.json, keys as the fields below ("startSpeed": [min, max], "colorOverLife":
// a list of colours spread evenly over the life, "sizeOverLife": a list of multipliers spread the same way,
// enums by name: "shape": "Cone", "sprite": "Spark", "blend": "Additive"; "stretch": seconds, draws each
// particle as a streak as long as the way it travels in that time, see ParticleBillboard.h).
class ParticlePreset {
public:
    float duration = 1.0f;                          // seconds of one cycle
    bool looping = false;                           // cycles again at the end
    float rateOverTime = 0.0f;                      // particles a second while playing
    std::vector<ParticleBurst> bursts;              // counts at times of the cycle
    int maxParticles = 200;                         // more are not emitted
    Vec2 startLifetime{1.0f, 1.0f};                 // seconds, min..max
    Vec2 startSpeed{1.0f, 2.0f};                    // world units a second, min..max
    Vec2 startSize{0.1f, 0.1f};                     // world units, min..max
    Vec2 startSpin{0.0f, 0.0f};                     // degrees a second, min..max (either sign)
    float gravity = 0.0f;                           // multiplier of 9.81 downwards (negative rises)
    float drag = 0.0f;                              // fraction of speed lost a second
    ParticleShape shape = ParticleShape::Cone;      // where particles start and which way they go
    float radius = 0.1f;                            // sphere, cone base: world units
    float angle = 25.0f;                            // cone: spread from the emitter's up axis, degrees
    Vec3 boxSize{1.0f};                             // box: extents
    std::vector<Color> colorOverLife{Color{1.0f}};  // evenly spread keys, sRGB, alpha fades
    std::vector<float> sizeOverLife{1.0f};          // evenly spread multipliers of the start size
    ParticleSprite sprite = ParticleSprite::Disc;   // the billboard's picture
    ParticleBlend blend = ParticleBlend::Alpha;     // alpha for dust and shards, additive for flame
    bool worldSpace = true;  // particles stay where they were emitted when the emitter moves
    float stretch = 0.0f;    // seconds of motion a moving particle is drawn stretched over (0 round)

    // The colour at `t` (0 birth .. 1 death) and the size multiplier.
    Color ColorAt(float t) const;
    float SizeAt(float t) const;
};

// The loader of content/particles/*.json, for Assets::RegisterKind.
std::shared_ptr<ParticlePreset> LoadParticlePreset(const AssetSource& source, std::string& error);

}  // namespace engine
