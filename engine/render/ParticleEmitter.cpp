// SPDX-License-Identifier: MIT
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {
// Spawns and moves the particles of one emitter. Play opens a cycle, and each late update runs
// Simulate, which moves and retires existing particles before emitting new ones from bursts and
// the steady rate, so new ones start at age 0 where they were born. Stop ends emission but leaves
// flying particles to finish. A global share, set by SetAmount, scales bursts, rate and the
// particle cap.
constexpr float kGravity = 9.81f;
}

const FieldTable& ParticleEmitter::Fields() {
    static const FieldTable table =
        FieldTable::Of<ParticleEmitter>()
            .Config("preset", &ParticleEmitter::preset)
            .Config("playOnAwake", &ParticleEmitter::playOnAwake)
            .State("isPlaying", &ParticleEmitter::isPlaying)
            .State("cycleTime", &ParticleEmitter::cycleTime)
            .Property<int>(
                "particleCount", [](const ParticleEmitter& e) { return e.ParticleCount(); }, nullptr)
            .Operation("Play", &ParticleEmitter::Play)
            .Operation("Stop", &ParticleEmitter::Stop)
            .Build();
    return table;
}

void ParticleEmitter::OnCreate() {
    // Seeded from where it stands in the tree (FNV-1a of its path), not from the order of creation: an effect
    // keeps its look when content is added elsewhere in the scene.
    std::uint32_t hash = 2166136261u;
    // The cast keeps bytes above 127 from being sign-extended where char is signed, which would
    // change the hash.
    for (const char c : GetNode().Path()) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    _random.seed(hash == 0 ? 1u : hash);
}

void ParticleEmitter::OnStart() {
    if (playOnAwake) Play();
}

void ParticleEmitter::OnLateUpdate() {
    Simulate(Time::DeltaTime());
}

void ParticleEmitter::Play() {
    isPlaying = true;
    _emitting = true;
    cycleTime = 0.0f;
    _rateCarry = 0.0f;
    // Bursts at the very start of the cycle leave at once, so a break shows its shards the same frame.
    EmitBursts(-1.0f, 0.0f);
}

void ParticleEmitter::Stop() {
    isPlaying = false;
    _emitting = false;
}

void ParticleEmitter::Clear() {
    _particles.clear();
}

namespace {
float gAmount = 1.0f;  // the share of particles that fly
}  // namespace

void ParticleEmitter::SetAmount(float share) {
    gAmount = std::clamp(share, 0.05f, 1.0f);
}
float ParticleEmitter::Amount() {
    return gAmount;
}

int ParticleEmitter::Scaled(int count) {
    if (count <= 0) return 0;
    // Keeps at least one particle, so a burst of 1 still shows at a low amount. At 0.25, 10
    // becomes 2.5 and rounds to 3, while 1 rounds to 0 and is raised to 1.
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(count) * gAmount)));
}

void ParticleEmitter::Emit(int count) {
    const int scaled = Scaled(count);
    for (int i = 0; i < scaled; ++i) EmitOne();
}

void ParticleEmitter::EmitBursts(float from, float to) {
    if (!preset) return;
    for (const ParticleBurst& burst : preset->bursts) {
        // The window excludes from and includes to, so adjoining windows fire a burst once. Play
        // passes -1 to take in time 0, and the next window starts just past it.
        if (burst.time > from && burst.time <= to) Emit(burst.count);
    }
}

void ParticleEmitter::EmitOne() {
    if (!preset || ParticleCount() >= Scaled(preset->maxParticles)) return;
    const ParticlePreset& p = *preset;
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    auto range = [&](Vec2 r) { return r.x + (r.y - r.x) * unit(_random); };
    auto onSphere = [&] {
        // Equal steps of height cover equal areas of a sphere, so a uniform z and angle spread
        // directions evenly.
        const float z = unit(_random) * 2.0f - 1.0f;
        const float a = unit(_random) * 2.0f * kPi;
        const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
        return Vec3{s * std::cos(a), z, s * std::sin(a)};
    };
    Vec3 offset(0.0f);
    Vec3 direction = kUp;
    switch (p.shape) {
        case ParticleShape::Point:
            direction = onSphere();
            break;
        case ParticleShape::Sphere:
            direction = onSphere();
            // Volume grows with the cube of the radius; the cube root keeps particles from
            // crowding the centre.
            offset = direction * p.radius * std::cbrt(unit(_random));
            break;
        case ParticleShape::Cone: {
            const float a = unit(_random) * 2.0f * kPi;
            // The square root spreads particles evenly over the disc. The angle a is reused for
            // the direction, so particles fan outwards from the axis.
            const float r = p.radius * std::sqrt(unit(_random));
            offset = {r * std::cos(a), 0.0f, r * std::sin(a)};
            const float spread = p.angle * kDeg2Rad * std::sqrt(unit(_random));
            direction = {std::sin(spread) * std::cos(a), std::cos(spread), std::sin(spread) * std::sin(a)};
            break;
        }
        case ParticleShape::Box:
            offset = (Vec3{unit(_random), unit(_random), unit(_random)} - Vec3(0.5f)) * p.boxSize;
            direction = kUp;
            break;
    }
    const Transform& t = GetTransform();
    Particle particle;
    const Vec3 worldOffset = t.Rotation() * offset;
    // World-space particles take the emitter's position at birth and stay behind when it moves;
    // others store the rotated offset and get the current position from WorldPosition.
    particle.position = p.worldSpace ? t.Position() + worldOffset : worldOffset;
    particle.velocity = t.Rotation() * direction * range(p.startSpeed);
    // The minimum keeps age / lifetime in BillboardFor from dividing by zero.
    particle.lifetime = std::max(range(p.startLifetime), 0.01f);
    particle.size = range(p.startSize);
    particle.spin = range(p.startSpin) * (unit(_random) < 0.5f ? -1.0f : 1.0f);
    particle.rotation = unit(_random) * 360.0f;
    _particles.push_back(particle);
}

void ParticleEmitter::Simulate(float deltaTime) {
    if (!preset) return;
    const ParticlePreset& p = *preset;
    // Age and move what flies, dropping what has lived out its life.
    const float damping = std::max(0.0f, 1.0f - p.drag * deltaTime);
    // Damping is clamped at 0 so that a long step stops a particle rather than reversing it: drag
    // 2 gives 0.8 for a step of 0.1 and 0 for a step of 1.
    for (Particle& particle : _particles) {
        particle.age += deltaTime;
        particle.velocity.y -= p.gravity * kGravity * deltaTime;
        particle.velocity *= damping;
        particle.position += particle.velocity * deltaTime;
        particle.rotation += particle.spin * deltaTime;
    }
    std::erase_if(_particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });

    if (_emitting) {
        const float start = cycleTime;
        cycleTime += deltaTime;
        EmitBursts(start, std::min(cycleTime, p.duration));
        // The rate is scaled here, not again when emitted.
        _rateCarry += p.rateOverTime * gAmount * deltaTime;
        // The fraction carries over, so low rates still emit: at 0.8 a step, the first gives none
        // and the second gives 1 from 1.6, keeping 0.6.
        const int due = static_cast<int>(_rateCarry);
        _rateCarry -= static_cast<float>(due);
        for (int i = 0; i < due; ++i) EmitOne();
        if (cycleTime >= p.duration) {
            if (p.looping) {
                // With a duration of 2 and a step from 1.9 to 2.1, the call above covers bursts up
                // to 2; the time then wraps to 0.1 and the new cycle's bursts from 0 to 0.1
                // follow.
                cycleTime = std::fmod(cycleTime, p.duration);
                EmitBursts(-1.0f, cycleTime);
            } else {
                _emitting = false;
            }
        }
    }
    // A cycle that ends by itself counts as playing until its last particle is gone, while Stop
    // clears isPlaying at once.
    if (!_emitting && isPlaying && _particles.empty()) isPlaying = false;
}

Vec3 ParticleEmitter::WorldPosition(const Particle& particle) const {
    return preset && !preset->worldSpace ? GetTransform().Position() + particle.position : particle.position;
}

}  // namespace engine
