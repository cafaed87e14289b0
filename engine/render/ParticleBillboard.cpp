// SPDX-License-Identifier: MIT
#include "engine/render/ParticleBillboard.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace engine {
namespace {
// Computes the quad of one particle: a streak when the preset stretches it and it moves visibly
// across the view, otherwise a square, rolled unless it is a mark.
constexpr float kStill = 1e-4f;  // a streak shorter than this (units) is drawn square
}  // namespace

ParticleBillboard BillboardFor(const ParticlePreset& preset, const Particle& particle, Vec3 centre,
                               Vec3 velocity, const BillboardView& view) {
    const float t = particle.age / particle.lifetime;
    const float half = 0.5f * particle.size * preset.SizeAt(t);
    ParticleBillboard quad;
    quad.centre = centre;
    if (preset.stretch > 0.0f) {
        Vec3 sight = centre - view.position;
        const float distance = glm::length(sight);
        // This close to the camera there is no usable direction, so the view direction stands in:
        // cross(up, right) is -Z for the default axes.
        sight = distance > kStill ? sight / distance : glm::cross(view.up, view.right);
        const Vec3 across = velocity - sight * glm::dot(velocity, sight);
        const float trail = glm::length(across) * preset.stretch;
        if (trail > kStill) {
            const Vec3 along = across / glm::length(across);
            // With half = 0.1 and trail = 0.4 the half-length is 0.3 and the centre sits 0.2
            // behind, so the front edge stays 0.1 ahead of the particle.
            quad.axisY = along * (half + 0.5f * trail);
            quad.axisX = glm::normalize(glm::cross(sight, along)) * half;
            // The head stays on the particle; the streak trails behind it.
            quad.centre = centre - along * (0.5f * trail);
            return quad;
        }
    }
    if (preset.sprite == ParticleSprite::Mark) {
        quad.axisX = view.right * half;
        quad.axisY = view.up * half;
        return quad;
    }
    const float a = particle.rotation * kDeg2Rad;
    // Both axes turn together and stay perpendicular; at 90 degrees axisX points up and axisY
    // left.
    quad.axisX = (view.right * std::cos(a) + view.up * std::sin(a)) * half;
    quad.axisY = (view.up * std::cos(a) - view.right * std::sin(a)) * half;
    return quad;
}

}  // namespace engine
