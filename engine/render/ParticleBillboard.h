// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Math.h"
#include "engine/render/ParticleEmitter.h"

namespace engine {

// The quad a particle is drawn as: its centre and two half-axes, so the corners are centre ± axisX ± axisY.
struct ParticleBillboard {
    Vec3 centre{0.0f};
    Vec3 axisX{0.0f};  // across
    Vec3 axisY{0.0f};  // along (up on the screen, or along the motion when stretched)
};

// The camera a billboard faces: where it stands and its right and up axes.
struct BillboardView {
    Vec3 position{0.0f};
    Vec3 right{1.0f, 0.0f, 0.0f};
    Vec3 up{0.0f, 1.0f, 0.0f};
};

// A particle of `preset` at world `centre` moving at world `velocity`, seen from `view`: a square facing the
// camera, rolled by the particle's rotation (the mark sprite never rolls). With the preset's "stretch", a
// moving particle is drawn as a streak along its motion as the screen shows it (the velocity without its part
// along the line of sight): as long as its size plus the way it travels in `stretch` seconds, as wide as its
// size, its head where the particle is and its tail behind. A still particle, or one moving straight at the
// camera or away, stays square.
ParticleBillboard BillboardFor(const ParticlePreset& preset, const Particle& particle, Vec3 centre,
                               Vec3 velocity, const BillboardView& view);

}  // namespace engine
