// SPDX-License-Identifier: MIT
// The scene loader under libFuzzer: any bytes as a scene file, as a prefab and as a part (so that an input
// can include itself), as the build list, then a dump of whatever was built. Nothing may crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/BuildList.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/runtime/Dump.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Binding.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"

namespace {
// The name list passed to Enum in Everything::Fields follows this same order, so a new value needs
// its name at the matching position there.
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
    // Registered with State where the other fields use Config or Enum, and changed at run time by
    // Poke.
    int pokes = 0;

    void Poke() { ++pokes; }

    // The table is built on the first call and kept until the program ends, so the returned
    // reference stays valid for callers.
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
                .Operation("Poke", &Everything::Poke);
        return table;
    }
};

class Plain final : public engine::Component {};

// The target "Lid" names a child that appears later in the same text, so this prefab holds a
// forward reference.
constexpr const char* kBox =
    R"({"name": "Box", "components": [{"type": "Everything", "fields": {"target": "Lid"}}],
    "children": [{"name": "Lid", "transform": {"position": [0, 1, 0]}}]})";
// An input that includes this part gets two levels of nesting: the part brings in the box prefab,
// which brings its own child.
constexpr const char* kRoom = R"({"nodes": [{"name": "Room", "children": [{"prefab": "box"}]}]})";

// Registration is process-wide, so it must happen once and not per input. The result is there only
// to initialise a static in the entry point.
bool Setup() {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    engine::ComponentRegistry::Add<Everything>("Everything");
    engine::ComponentRegistry::Add<Plain>("Plain");
    // The text is copied unparsed and the error string is left untouched, so this loader accepts
    // any content.
    engine::Assets::RegisterKind<std::string>(
        "note",
        [](const engine::AssetSource& source, std::string&) {
            return std::make_shared<std::string>(source.text);
        },
        ".json", "notes");
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = Setup();
    (void)ready;
    // The explicit length keeps zero bytes inside the input instead of ending the text at the
    // first one.
    const std::string text(reinterpret_cast<const char*>(data), size);

    engine::MemoryContentFiles files;
    // The same bytes go under several paths, so an input containing {"prefab": "self"} leads back
    // to itself.
    files.Put("scenes/fuzz.json", text);
    files.Put("prefabs/self.json", text);
    files.Put("parts/self.json", text);
    files.Put("prefabs/box.json", kBox);
    files.Put("parts/room.json", kRoom);
    files.Put(engine::BuildList::kFile, text);

    // Collected but not examined, since malformed input is expected here and is no failure.
    std::vector<std::string> errors;
    engine::BuildList list;
    list.Load(files, errors);

    engine::SceneLoaderLimits limits;
    // Bounds inputs that multiply: a file including itself twice doubles at each level, and 15
    // levels would already give 32768 copies.
    limits.maxNodes = 20000;
    engine::SceneLoader loader(files, limits);
    engine::Scene scene;
    scene.BeginLoad();
    const bool built = loader.BuildScene("scenes/fuzz.json", scene, errors);
    // Runs whether or not the build succeeded, so the load is closed before the scene is dumped or
    // cleared.
    scene.EndLoad();
    if (built) {
        (void)engine::SnapshotScene(scene).dump();
        for (Everything* e : scene.FindAll<Everything>()) {
            for (const engine::Binding& signal : e->signals) {
                // Bindings without a target are skipped. One bound to Poke raises that component's
                // counter.
                if (signal.Target()) signal.Invoke();
            }
        }
    }
    scene.Clear();

    engine::Scene other;
    other.BeginLoad();
    loader.CheckPrefab("self", other, errors);
    loader.CheckPart("self", other, errors);
    // Clearing comes before EndLoad here, unlike above, so whatever the checks left in the scene
    // is dropped while the load is still open.
    other.Clear();
    other.EndLoad();
    return 0;
}
