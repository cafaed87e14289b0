// SPDX-License-Identifier: MIT
// Scenes, prefabs and parts as the loader builds them (with a dump of whatever was built and its bound
// signals invoked), the build list and the layer table.
#include <string>
#include <vector>

#include "engine/content/BuildList.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/LayerTable.h"
#include "engine/content/SceneLoader.h"
#include "engine/runtime/Dump.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Binding.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "tools/fuzz/FuzzKinds.h"

namespace {
// Feeds fuzzed text to the scene loader, the build list and the layer table through in-memory
// content files. Scene, prefab and part inputs are laid out by Files and end in BuildAndUse, which
// builds a whole scene; prefabs and parts pass through CheckAlone first. The other two readers are
// loaded directly, without a scene. SetupSceneKinds has to run before the scene-based runs,
// because the fixture prefab names a component type that it registers.
enum class Mood { Calm, Angry, Sleepy };

// A component with a field of every kind and an operation to bind.
class Everything final : public engine::Component {
public:
    bool flag = false;
    int count = 0;
    float speed = 1.0f;
    std::string label;
    Mood mood = Mood::Calm;
    engine::Vec2 size{0.0f};
    engine::Vec3 offset{0.0f};
    engine::Quat turn = engine::kIdentity;
    engine::Color tint{1.0f};
    engine::Ref<engine::Node> target;
    engine::Ref<Everything> other;
    engine::AssetRef<std::string> note;
    engine::Binding onPoke;
    std::vector<float> weights;
    std::vector<engine::Ref<engine::Node>> waypoints;
    std::vector<engine::Binding> signals;
    int pokes = 0;

    void Poke() { ++pokes; }

    // Built once, on the first call. The strings are the names a content file uses, so they must
    // agree with the fixtures below: kBox sets "target". The labels for mood follow the order of
    // Mood's enumerators; change both together.
    static const engine::FieldTable& Fields() {
        static const engine::FieldTable table =
            engine::FieldTable::Of<Everything>()
                .Config("flag", &Everything::flag)
                .Config("count", &Everything::count)
                .Config("speed", &Everything::speed)
                .Config("label", &Everything::label)
                .Enum("mood", &Everything::mood, {"Calm", "Angry", "Sleepy"})
                .Config("size", &Everything::size)
                .Config("offset", &Everything::offset)
                .Config("turn", &Everything::turn)
                .Config("tint", &Everything::tint)
                .Config("target", &Everything::target)
                .Config("other", &Everything::other)
                .Config("note", &Everything::note)
                .Config("onPoke", &Everything::onPoke)
                .Config("weights", &Everything::weights)
                .Config("waypoints", &Everything::waypoints)
                .Config("signals", &Everything::signals)
                .State("pokes", &Everything::pokes)
                .Operation("Poke", &Everything::Poke)
                .Build();
        return table;
    }
};

// Declares no field table of its own, so inputs can also name a component type that has nothing to
// set.
class Plain final : public engine::Component {};

// Box's target names Lid, a child that appears later in the same text, so the fixture includes a
// reference by name to a node not yet read.
constexpr const char* kBox =
    R"({"name": "Box", "components": [{"type": "Everything", "fields": {"target": "Lid"}}],
    "children": [{"name": "Lid", "transform": {"position": [0, 1, 0]}}]})";
// Nests the box prefab inside a part, so an input that includes "room" goes from part to prefab to
// the reference within it.
constexpr const char* kRoom = R"({"nodes": [{"name": "Room", "children": [{"prefab": "box"}]}]})";

// The fuzzed text as `file`, beside a prefab and a part for it to use, and as a prefab and a part of its
// own name, so that it can include itself.
engine::MemoryContentFiles Files(const std::string& file, std::string_view text) {
    // For example, an input holding {"prefab": "self"} leads to prefabs/self.json, which is the
    // same text and asks for "self" again, so the loader has to stop the cycle itself.
    engine::MemoryContentFiles files;
    files.Put(file, std::string(text));
    files.Put("prefabs/self.json", std::string(text));
    files.Put("parts/self.json", std::string(text));
    files.Put("prefabs/box.json", kBox);
    files.Put("parts/room.json", kRoom);
    return files;
}

// Builds `scene` from `files` as a scene load does, then uses what was built: its dump, and its signals.
void BuildAndUse(engine::MemoryContentFiles& files, const std::string& scene) {
    std::vector<std::string> errors;
    engine::SceneLoaderLimits limits;
    // Bounds the work for one input, since a short text can repeat prefabs and parts into a far
    // larger scene. CheckAlone keeps the loader's default limits.
    limits.maxNodes = 20000;
    engine::SceneLoader loader(files, limits);
    engine::Scene built;
    built.BeginLoad();
    const bool ok = loader.BuildScene(scene, built, errors);
    // Called whether or not the build succeeded, so that the load begun above is always closed
    // before the scene is used or cleared.
    built.EndLoad();
    if (ok) {
        (void)engine::SnapshotScene(built).dump();
        for (Everything* e : built.FindAll<Everything>()) {
            // Only this list is invoked; onPoke is not. A signal whose target is null is skipped.
            // Poke just raises a counter, so calling it leaves the list being walked unchanged.
            for (const engine::Binding& signal : e->signals) {
                if (signal.Target()) signal.Invoke();
            }
        }
    }
    // Reached after a failed build too, so tearing down a partly built scene is exercised as well.
    built.Clear();
}

// Checks `name` on its own, as the checker does a prefab or a part.
template <class Check>
void CheckAlone(engine::MemoryContentFiles& files, Check check) {
    // Collected because the loader needs somewhere to report, then dropped: a rejected input is an
    // ordinary outcome here, not a failure of the run.
    std::vector<std::string> errors;
    engine::SceneLoader loader(files);
    engine::Scene scratch;
    scratch.BeginLoad();
    check(loader, scratch, errors);
    // Cleared while the load is still open, the reverse of BuildAndUse, so the checked nodes are
    // gone by the time the load ends.
    scratch.Clear();
    scratch.EndLoad();
}
}  // namespace

namespace fuzz {

void SetupSceneKinds() {
    engine::ComponentRegistry::Add<Everything>("Everything");
    engine::ComponentRegistry::Add<Plain>("Plain");
    engine::Assets::RegisterKind<std::string>(
        "note",
        [](const engine::AssetSource& source, std::string&) {
            // Takes any text as a note and never sets an error. The text is copied, so the asset
            // does not depend on the source it came from.
            return std::make_shared<std::string>(source.text);
        },
        ".json", "notes");
}

void RunScene(std::string_view text) {
    engine::MemoryContentFiles files = Files("scenes/fuzz.json", text);
    BuildAndUse(files, "scenes/fuzz.json");
}

void RunPrefab(std::string_view text) {
    engine::MemoryContentFiles files = Files("prefabs/fuzz.json", text);
    CheckAlone(files, [](engine::SceneLoader& loader, engine::Scene& scene,
                         std::vector<std::string>& errors) { loader.CheckPrefab("fuzz", scene, errors); });
    // Added only after the check, whose outcome does not decide whether the build runs. Two
    // instances of one prefab show whether it can be built repeatedly, the second with its name,
    // active flag and position overridden.
    files.Put("scenes/use.json", R"({"nodes": [{"prefab": "fuzz"},
        {"prefab": "fuzz", "name": "Again", "active": false, "transform": {"position": [1, 0, 0]}}]})");
    BuildAndUse(files, "scenes/use.json");
}

void RunPart(std::string_view text) {
    engine::MemoryContentFiles files = Files("parts/fuzz.json", text);
    CheckAlone(files, [](engine::SceneLoader& loader, engine::Scene& scene,
                         std::vector<std::string>& errors) { loader.CheckPart("fuzz", scene, errors); });
    // Includes the part both at the top of the scene and beneath a parent node, the two places its
    // nodes can land.
    files.Put("scenes/use.json",
              R"({"nodes": [{"include": "fuzz"}, {"name": "Holder", "children": [{"include": "fuzz"}]}]})");
    BuildAndUse(files, "scenes/use.json");
}

void RunBuildList(std::string_view text) {
    engine::MemoryContentFiles files;
    files.Put(engine::BuildList::kFile, std::string(text));
    std::vector<std::string> errors;
    engine::BuildList list;
    list.Load(files, errors);
    // Runs even if loading reported errors, so whatever entries remain in the list are looked up
    // by their own names.
    for (const std::string& name : list.Names()) (void)list.Find(name);
}

void RunLayerTable(std::string_view text) {
    engine::MemoryContentFiles files;
    files.Put(engine::LayerTable::kFile, std::string(text));
    std::vector<std::string> errors;
    engine::LayerTable::Load(files, errors);
    // Takes every index from 0 to kCount - 1 to its name and back, including layers the input did
    // not name.
    for (int layer = 0; layer < engine::Layers::kCount; ++layer) {
        (void)engine::Layers::FromName(engine::Layers::NameOf(layer));
    }
    // Each input starts from the engine's own names.
    engine::Layers::ResetNames();
}

}  // namespace fuzz
