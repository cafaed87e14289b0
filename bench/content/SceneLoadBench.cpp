// SPDX-License-Identifier: MIT
// Loading a scene of about 500 nodes from content: rooms of furniture, a prefab in each room, components with
// fields and references. Cold: the files are parsed too (the first load); warm: they were read before (the
// sandbox's reload after a strike).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/content/ContentFiles.h"
#include "engine/content/SceneLoader.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Scene.h"

namespace {
// Measures how long a scene takes to build from JSON text held in memory, so disk speed plays no
// part. The text is generated once and shared by both benchmarks, which differ only in whether the
// loader forgets its files before each pass. Each pass builds into a new scene, and the time to
// clear it is not counted.
class Prop final : public engine::Component {
public:
    float mass = 1.0f;
    engine::Vec3 size{1.0f};
    engine::Color tint{1.0f};
    // Given in the content as a node path, both relative ("../Shade") and absolute
    // ("/House/Room3"), so loading also covers looking nodes up.
    engine::Ref<engine::Node> anchor;
    static const engine::FieldTable& Fields() {
        static const engine::FieldTable table = engine::FieldTable::Of<Prop>()
                                                    .Config("mass", &Prop::mass)
                                                    .Config("size", &Prop::size)
                                                    .Config("tint", &Prop::tint)
                                                    .Config("anchor", &Prop::anchor)
                                                    .Build();
        return table;
    }
};

// 25 rooms of 16 nodes plus a 4-node prefab each: 501 nodes.
engine::MemoryContentFiles& Files() {
    // Built on the first call, which comes before the timed loop, so generating the text is never
    // measured.
    static engine::MemoryContentFiles files = [] {
        engine::MemoryContentFiles f;
        f.Put("prefabs/lamp.json",
              R"({"name": "Lamp", "components": [{"type": "Prop", "fields": {"mass": 2}}],
            "children": [{"name": "Base"}, {"name": "Shade", "transform": {"position": [0, 1, 0]}},
                         {"name": "Bulb", "components": [{"type": "Prop", "fields": {"anchor": "../Shade"}}]}]})");
        std::string scene = R"({"nodes": [{"name": "House", "children": [)";
        for (int room = 0; room < 25; ++room) {
            // Every room but the first is preceded by a comma, and rooms stand 4 units apart: room
            // 2 is written as Room2 at x = 8.
            scene += std::string(room ? "," : "") + R"({"name": "Room)" + std::to_string(room) +
                     R"(", "transform": {"position": [)" + std::to_string(room * 4) +
                     R"(, 0, 0]}, "children": [)";
            for (int item = 0; item < 15; ++item) {
                // The anchor names the item's own room, so items in room 2 point at /House/Room2.
                scene += std::string(item ? "," : "") + R"({"name": "Item)" + std::to_string(item) +
                         R"(", "layer": 3, "transform": {"position": [1, 0, 2], "rotation": [0, 45, 0]},
                         "components": [{"type": "Prop", "fields": {"mass": 3.5, "size": [1, 2, 1],
                         "tint": "#aa8844", "anchor": "/House/Room)" +
                         std::to_string(room) + R"("}}]})";
            }
            // The comma needs no condition because 15 items always come before the prefab. The
            // tail closes the room's children and then the room, and the field override replaces
            // the prefab's mass of 2 with 4.
            scene += R"(, {"prefab": "lamp", "fields": {"Prop": {"mass": 4}}}]})";
        }
        // Closes House's children, House, the node list and the document. The count is 1 + 25 * (1
        // + 15 + 4) = 501.
        f.Put("scenes/big.json", scene + "]}]}");
        return f;
    }();
    return files;
}

void LoadScene(benchmark::State& state, bool cold) {
    // The content names its components by this string, so the type has to be registered before the
    // scene is built.
    engine::ComponentRegistry::Add<Prop>("Prop");
    engine::SceneLoader loader(Files());
    std::size_t nodes = 0;
    for (auto _ : state) {
        // Inside the timed part on purpose: a cold pass has to parse the scene and the prefab
        // again.
        if (cold) loader.ForgetFiles();
        engine::Scene scene;
        std::vector<std::string> errors;
        scene.BeginLoad();
        const bool ok = loader.BuildScene("scenes/big.json", scene, errors);
        scene.EndLoad();
        // SkipWithError does not leave the body, so the rest of this pass still runs before the
        // loop ends.
        if (!ok) state.SkipWithError(errors.empty() ? "build failed" : errors[0].c_str());
        nodes = scene.AllNodes().size();
        state.PauseTiming();
        // Emptied while the clock is stopped, so the destructor, which runs with the clock going
        // again, finds little left to do.
        scene.Clear();
        state.ResumeTiming();
    }
    state.counters["nodes"] = static_cast<double>(nodes);
}

void BM_LoadScene500Cold(benchmark::State& state) {
    LoadScene(state, true);
}
void BM_LoadScene500Warm(benchmark::State& state) {
    LoadScene(state, false);
}
}  // namespace

BENCHMARK(BM_LoadScene500Cold)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadScene500Warm)->Unit(benchmark::kMicrosecond);
