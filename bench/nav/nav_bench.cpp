// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Scene.h"

namespace {

using engine::Vec3;

void Box(engine::Scene& scene, Vec3 position, Vec3 size) {
    engine::Node& node = scene.CreateNode("Box");
    node.GetTransform().SetPosition(position);
    node.AddComponent<engine::BoxCollider>().size = size;
}

// A house-sized level: a 24 x 16 m ground floor in six rooms with doorways, and a few hundred boxes of
// furniture and clutter.
void BuildHouse(engine::Scene& scene) {
    Box(scene, Vec3{0.0f, -0.1f, 0.0f}, Vec3{24.0f, 0.2f, 16.0f});
    for (float x : {-12.0f, -4.0f, 4.0f, 12.0f}) {
        // Inner walls have a 1.2 m doorway in the middle of each room's side.
        for (float z : {-6.0f, 2.0f}) Box(scene, Vec3{x, 1.3f, z}, Vec3{0.2f, 2.6f, 6.8f});
    }
    for (float z : {-8.0f, 0.0f, 8.0f}) {
        for (float x : {-8.0f, 0.0f, 8.0f}) {
            Box(scene, Vec3{x - 2.3f, 1.3f, z}, Vec3{3.4f, 2.6f, 0.2f});
            Box(scene, Vec3{x + 2.3f, 1.3f, z}, Vec3{3.4f, 2.6f, 0.2f});
        }
    }
    engine::Random::Seed(11);
    for (int i = 0; i < 300; ++i) {
        const float height = engine::Random::Range(0.1f, 1.2f);
        Box(scene, Vec3{engine::Random::Range(-11.5f, 11.5f), height * 0.5f, engine::Random::Range(-7.5f, 7.5f)},
            Vec3{engine::Random::Range(0.2f, 1.0f), height, engine::Random::Range(0.2f, 1.0f)});
    }
}

void BM_NavMeshBuild_House(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    engine::Scene scene;
    BuildHouse(scene);
    auto& nav = scene.System<engine::NavMeshSystem>();
    for (auto _ : state) benchmark::DoNotOptimize(nav.Build());
    state.counters["polygons"] = static_cast<double>(nav.PolygonCount());
}
BENCHMARK(BM_NavMeshBuild_House)->Unit(benchmark::kMillisecond);

// One path between two random points of the house (across rooms, around furniture).
void BM_NavPathQuery(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    engine::Scene scene;
    BuildHouse(scene);
    auto& nav = scene.System<engine::NavMeshSystem>();
    nav.Build();
    std::vector<Vec3> points;
    while (points.size() < 256) {
        const Vec3 probe{engine::Random::Range(-11.0f, 11.0f), 0.0f, engine::Random::Range(-7.0f, 7.0f)};
        if (auto onMesh = nav.SamplePosition(probe, 0.5f)) points.push_back(*onMesh);
    }
    engine::NavPath path;
    path.corners.reserve(128);
    std::size_t i = 0;
    for (auto _ : state) {
        nav.FindPath(points[i % points.size()], points[(i * 7 + 3) % points.size()], path);
        benchmark::DoNotOptimize(path.corners.data());
        ++i;
    }
}
BENCHMARK(BM_NavPathQuery);

}  // namespace
