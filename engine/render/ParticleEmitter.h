// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/ParticlePreset.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace engine {

// One live particle.
struct Particle {
    Vec3 position{0.0f};    // world (or, for a local preset, relative to the emitter)
    Vec3 velocity{0.0f};    // world units a second
    float age = 0.0f;       // seconds since birth
    float lifetime = 1.0f;  // seconds it lives
    float size = 0.1f;      // start size, world units
    float rotation = 0.0f;  // billboard roll, degrees
    float spin = 0.0f;      // degrees a second
};

// A particle effect at its node: bursts and a steady rate over a cycle, each particle flying from the
// emitter's shape along its up axis under gravity and drag, changing size and colour over its life. It is
// simulated every frame after the updates, headless too; the renderer draws the particles as billboards
// facing the camera.
class ParticleEmitter final : public Component {
public:
    AssetRef<ParticlePreset> preset;  // what it looks like and how it moves ("particles/shards"); required
    bool playOnAwake = false;         // plays from the scene's start

    bool isPlaying = false;  // emitting, or a finished cycle's particles still live; run-time state
    float cycleTime = 0.0f;  // seconds into the current cycle; run-time state

    static const FieldTable& Fields();

    // Starts a new cycle from its beginning (particles already flying stay).
    void Play();
    // Stops emitting; the particles in flight live out their lives. IsPlaying is false at once.
    void Stop();
    // Removes every particle.
    void Clear();
    bool IsPlaying() const { return isPlaying; }
    // Particles are still in flight.
    bool IsAlive() const { return !_particles.empty(); }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    // Emits `count` particles now, playing or not (up to the preset's maximum), as many as the amount
    // below allows.
    void Emit(int count);
    // The share of every effect's particles that fly (0.05..1, all of them by default): bursts, the steady
    // rate and the most at once all shrink by it, and an effect that emits any still emits one. The game's
    // quality setting sets it for every emitter.
    static void SetAmount(float share);
    static float Amount();
    // Advances the effect by `deltaTime` seconds (the engine does it once a frame).
    void Simulate(float deltaTime);

    const std::vector<Particle>& Particles() const { return _particles; }
    // A particle's world position.
    Vec3 WorldPosition(const Particle& particle) const;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnLateUpdate() override;
    void EmitOne();
    static int Scaled(int count);
    void EmitBursts(float from, float to);

    std::vector<Particle> _particles;  // live particles
    float _rateCarry = 0.0f;           // fraction of a particle owed by the rate
    bool _emitting = false;            // inside a cycle
    std::minstd_rand _random;  // this emitter's own stream: effects never shift the game's random picks
};

}  // namespace engine
