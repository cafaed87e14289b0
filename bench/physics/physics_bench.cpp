// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"

namespace {

using engine::Vec3;

// A mass of zero, the default, adds no RigidBody and leaves the node as a collider alone; a
// positive mass makes it a simulated body.
engine::Node& Box(engine::Scene& scene, Vec3 position, Vec3 size, float mass = 0.0f) {
    engine::Node& node = scene.CreateNode("Box");
    node.GetTransform().SetPosition(position);
    if (mass > 0.0f) node.AddComponent<engine::RigidBody>().mass = mass;
    node.AddComponent<engine::BoxCollider>().size = size;
    return node;
}

// A 12 x 12 m room: floor, four walls and a scatter of static furniture.
void BuildRoom(engine::Scene& scene, int furniture) {
    // Centred at -0.5 and 1 m thick, the floor has its top at y = 0, and the heights used
    // elsewhere count from there.
    Box(scene, Vec3{0.0f, -0.5f, 0.0f}, Vec3{12.0f, 1.0f, 12.0f});
    Box(scene, Vec3{6.0f, 1.5f, 0.0f}, Vec3{0.2f, 3.0f, 12.0f});
    Box(scene, Vec3{-6.0f, 1.5f, 0.0f}, Vec3{0.2f, 3.0f, 12.0f});
    Box(scene, Vec3{0.0f, 1.5f, 6.0f}, Vec3{12.0f, 3.0f, 0.2f});
    Box(scene, Vec3{0.0f, 1.5f, -6.0f}, Vec3{12.0f, 3.0f, 0.2f});
    // The fixed seed repeats the same scatter on each run. BM_Raycast_1000 goes on drawing from
    // this generator afterwards, so a change to the number of draws here also moves its bodies and
    // rays.
    engine::Random::Seed(7);
    for (int i = 0; i < furniture; ++i) {
        Box(scene, Vec3{engine::Random::Range(-5.0f, 5.0f), 0.4f, engine::Random::Range(-5.0f, 5.0f)},
            Vec3{engine::Random::Range(0.3f, 1.2f), 0.8f, engine::Random::Range(0.3f, 1.2f)});
    }
}

// One fixed step of a room with 100 simulated bodies: half resting on the floor, half falling onto them. The
// falling half is lifted again (outside the timing) once it has landed.
void BM_PhysicsStep_100Bodies(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    engine::Scene scene;
    BuildRoom(scene, 10);
    std::vector<engine::Node*> falling;
    for (int i = 0; i < 100; ++i) {
        // Bodies i and i + 50 share a grid cell, so each falling box starts right above a resting
        // one: 23 and 73 both get x = -1.5, z = -0.5.
        const Vec3 spot{static_cast<float>(i % 10) - 4.5f, 0.0f, static_cast<float>(i / 10 % 5) * 2.0f - 4.5f};
        // A height of 0.2 is half the cube's side, so the first fifty start touching the floor.
        // The rest start between 4.0 and 5.8 m, staggered by i % 7 so that they do not all land in
        // the same step.
        engine::Node& node = Box(scene, spot + Vec3{0.0f, i < 50 ? 0.2f : 4.0f + 0.3f * (i % 7), 0.0f}, Vec3{0.4f}, 1.0f);
        if (i >= 50) falling.push_back(&node);
    }
    auto& world = scene.System<engine::PhysicsWorld>();
    for (int i = 0; i < 100; ++i) world.Step();  // the resting half settles; the other half lands
    // Starting at zero makes the first timed step lift the boxes; after that the count wraps every
    // 60 steps.
    int sinceLift = 0;
    for (auto _ : state) {
        if (sinceLift == 0) {
            state.PauseTiming();
            for (std::size_t i = 0; i < falling.size(); ++i) {
                Vec3 p = falling[i]->GetTransform().Position();
                // Only the height is reset; x and z stay wherever the last landing left them. Here
                // i counts within the falling list, so body 55, entry 5, goes to 5.5 m although it
                // started at 5.8.
                falling[i]->GetTransform().SetPosition(Vec3{p.x, 4.0f + 0.3f * static_cast<float>(i % 7), p.z});
            }
            state.ResumeTiming();
        }
        world.Step();
        sinceLift = (sinceLift + 1) % 60;
    }
}
BENCHMARK(BM_PhysicsStep_100Bodies);

// 1000 rays across a furnished room with resting bodies, each to its nearest hit.
void BM_Raycast_1000(benchmark::State& state) {
    engine::Scene scene;
    BuildRoom(scene, 150);
    for (int i = 0; i < 50; ++i) {
        Box(scene, Vec3{engine::Random::Range(-5.0f, 5.0f), 1.2f, engine::Random::Range(-5.0f, 5.0f)}, Vec3{0.3f}, 1.0f);
    }
    auto& world = scene.System<engine::PhysicsWorld>();
    // The world steps once here and not again, so every iteration casts the same rays into the
    // same scene.
    world.Step();
    std::vector<Vec3> origins(1000);
    std::vector<Vec3> directions(1000);
    for (std::size_t i = 0; i < origins.size(); ++i) {
        origins[i] = Vec3{engine::Random::Range(-5.0f, 5.0f), engine::Random::Range(0.2f, 2.5f), engine::Random::Range(-5.0f, 5.0f)};
        directions[i] = Vec3{engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-0.5f, 0.2f), engine::Random::Range(-1.0f, 1.0f)};
    }
    // One iteration is the whole batch, so the reported time is for 1000 rays and not for one.
    for (auto _ : state) {
        int hits = 0;
        for (std::size_t i = 0; i < origins.size(); ++i) hits += world.Raycast(origins[i], directions[i], 10.0f) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_Raycast_1000);

// One move of a walking character (gravity, sliding along furniture and walls) in a furnished room.
void BM_CharacterMove(benchmark::State& state) {
    engine::Scene scene;
    BuildRoom(scene, 40);
    engine::Node& cat = scene.CreateNode("Cat");
    cat.GetTransform().SetPosition(Vec3{0.0f, 0.02f, 0.0f});
    auto& mover = cat.AddComponent<engine::CharacterMover>();
    mover.height = 0.5f;
    mover.radius = 0.2f;
    // Half the height as the centre puts the bottom of the shape at the node's own position, 0.02
    // m above the floor at the start.
    mover.center = Vec3{0.0f, 0.25f, 0.0f};
    // No engine loop runs in this benchmark, so the shared clock is set by hand to a single 60 Hz
    // step.
    engine::Time::Reset();
    engine::Time::Advance(1.0f / 60.0f);
    float angle = 0.0f;
    for (auto _ : state) {
        angle += 0.01f;
        // Turning 0.01 rad per 0.07 m would trace a circle of 7 m radius, wider than the room, so
        // the path is bound to meet the walls. The constant downward part keeps pressing the cat
        // to the floor.
        const Vec3 motion{std::cos(angle) * 0.07f, -0.033f, std::sin(angle) * 0.07f};
        benchmark::DoNotOptimize(mover.Move(motion));
    }
}
BENCHMARK(BM_CharacterMove);

}  // namespace
