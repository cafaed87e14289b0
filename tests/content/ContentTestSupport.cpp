// SPDX-License-Identifier: MIT
#include "tests/content/ContentTestSupport.h"

#include "app/Register.h"
#include "engine/scene/ComponentRegistry.h"

namespace content_tests {

// The table is built on the first call and kept, so the reference returned stays valid. The
// strings are the names that scene files use, so changing one breaks the scenes in the tests. Unit
// and Range apply to the field named just before them, here "speed", so their position in the
// chain matters.
const engine::FieldTable& Gadget::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<Gadget>()
                                                .Config("flag", &Gadget::flag)
                                                .Config("count", &Gadget::count)
                                                .Config("speed", &Gadget::speed)
                                                .Unit("units/s")
                                                .Range(0.0, 10.0)
                                                .Config("label", &Gadget::label)
                                                .Enum("mood", &Gadget::mood, {"Calm", "Angry", "Sleepy"})
                                                .Config("size", &Gadget::size)
                                                .Config("offset", &Gadget::offset)
                                                .Config("turn", &Gadget::turn)
                                                .Config("tint", &Gadget::tint)
                                                .Config("target", &Gadget::target)
                                                .Config("partner", &Gadget::partner)
                                                .Config("tune", &Gadget::tune)
                                                .Config("onPoke", &Gadget::onPoke)
                                                .Config("weights", &Gadget::weights)
                                                .Config("waypoints", &Gadget::waypoints)
                                                .Config("signals", &Gadget::signals)
                                                .State("pokes", &Gadget::pokes)
                                                .State("targetSetAtCreate", &Gadget::targetSetAtCreate)
                                                .Operation("Poke", &Gadget::Poke)
                                                .Build();
    return table;
}

// "Open" is the only operation a Door offers; the binding tests rely on "Poke" and "Fly" being
// refused.
const engine::FieldTable& Door::Fields() {
    static const engine::FieldTable table =
        engine::FieldTable::Of<Door>().Config("open", &Door::open).Operation("Open", &Door::Open).Build();
    return table;
}

// Called by each InlineContent and by several tests directly, so it runs many times in one process
// and whatever is added here must stand being registered again.
void RegisterTestKinds() {
    // The shipped content names the game's own components: they are known as the game knows them.
    app::RegisterAllComponents();
    engine::ComponentRegistry::Add<Gadget>("Gadget");
    engine::ComponentRegistry::Add<Door>("Door");
    engine::Assets::RegisterKind<Tune>(
        "tune",
        [](const engine::AssetSource& source, std::string& error) -> std::shared_ptr<Tune> {
            // A plain search for the word, with no parsing of JSON: "{}" is refused, while any
            // text that contains "notes" passes and is kept whole. A refusal sets the error as
            // well as returning null, so the caller has a reason to show.
            if (source.text.find("notes") == std::string::npos) {
                error = source.file.string() + ": expected a tune with notes";
                return nullptr;
            }
            return std::make_shared<Tune>(Tune{source.text});
        },
        ".json", "tunes");
    // This tune goes in ready made, with no file behind it and without the loader's check, which
    // "do re mi" would not pass.
    engine::Assets::Put("tunes/hum", std::make_shared<Tune>(Tune{"do re mi"}));
}

// The loader reads from this object's own set of files, so a test can write its content as strings
// and needs no folder on disk.
InlineContent::InlineContent() : _loader(_files), _scene(std::make_unique<engine::Scene>()) {
    RegisterTestKinds();
}

InlineContent& InlineContent::File(const std::string& name, const std::string& text) {
    _files.Put(name, text);
    // The loader may have kept the earlier text of a file, so it is told to forget after each
    // change. Returning the object lets calls be chained.
    _loader.ForgetFiles();
    return *this;
}

// The scene and the errors are emptied first, so one object can load several times and AllErrors
// speaks only of the last. EndLoad runs even when building fails, so that each BeginLoad has its
// end.
bool InlineContent::Load(const std::string& file) {
    _scene->ClearForLoad();
    _errors.clear();
    _scene->BeginLoad();
    const bool ok = _loader.BuildScene(file, *_scene, _errors);
    _scene->EndLoad();
    return ok;
}

// Each error ends with a line break, and a load without errors gives an empty string.
std::string InlineContent::AllErrors() const {
    std::string all;
    for (const std::string& error : _errors) all += error + "\n";
    return all;
}

}  // namespace content_tests
