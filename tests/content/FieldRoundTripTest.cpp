// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/runtime/Dump.h"
#include "engine/scene/ComponentRegistry.h"
#include "tests/content/ContentTestSupport.h"

using content_tests::Gadget;
using content_tests::InlineContent;
using nlohmann::json;

namespace {
// A scene whose /World/Main gadget sets every field kind to a value other than its default.
const char* kEveryKind = R"({"nodes": [{"name": "World", "children": [
  {"name": "Main", "tag": "Gizmo", "layer": 4, "active": true,
   "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
   "components": [{"type": "Gadget", "fields": {
     "flag": true, "count": -42, "speed": 2.5, "label": "hello \"cat\"", "mood": "Angry",
     "size": [1.5, -2], "offset": [1, 2, 3], "turn": [0, 90, 0], "tint": "#ff8800",
     "target": "../Target", "partner": "/World/Other", "tune": "tunes/hum",
     "onPoke": {"node": "/World/Other", "call": "Poke"}, "weights": [0.25, 4],
     "waypoints": ["/World/Target", "../Other"], "signals": [{"node": "/World/Door", "call": "Open"}, null]}}]},
  {"name": "Target"},
  {"name": "Other", "components": [{"type": "Gadget", "enabled": false}]},
  {"name": "Door", "components": [{"type": "Door", "fields": {"open": true}}]}
]}]})";

// Returns the fields of the first component only, so the path must belong to a node that has one.
// A path the snapshot lacks gives a JSON null instead of an object.
json FieldsAt(const json& snapshot, const std::string& path) {
    for (const json& node : snapshot["nodes"]) {
        if (node["path"] == path) return node["components"][0]["fields"];
    }
    return nullptr;
}

// A scene file built from a dump: every node by path, with the configuration fields dumped.
std::string SceneFromDump(const json& snapshot) {
    // The rebuilt tree is flat: each node other than /World becomes a direct child of World, which
    // matches kEveryKind, where nothing lies deeper. Tags, layers and transforms are left out,
    // since the callers compare component fields alone.
    json world = {{"name", "World"}, {"children", json::array()}};
    for (const json& node : snapshot["nodes"]) {
        const std::string path = node["path"];
        if (path == "/World") continue;
        // The name is what follows the last slash: in "/World/Main" that slash is at index 6, so
        // the substring from 7 gives "Main".
        json entry = {{"name", path.substr(path.rfind('/') + 1)}, {"components", json::array()}};
        for (const json& component : node["components"]) {
            const auto* registered = engine::ComponentRegistry::Find(component["type"].get<std::string>());
            json fields = json::object();
            for (const engine::Field& field : registered->fields->Fields()) {
                // A dump also holds run-time state such as "pokes", which the loader refuses as
                // input, so only configuration keys may go back into a scene file.
                if (field.config) fields[field.name] = component["fields"][field.name];
            }
            entry["components"].push_back(
                {{"type", component["type"]}, {"enabled", component["enabled"]}, {"fields", fields}});
        }
        world["children"].push_back(entry);
    }
    // The inner braces turn the single world object into a one-element list, the form "nodes" has
    // in a scene file.
    return json{{"nodes", {world}}}.dump();
}
}  // namespace

TEST(FieldRoundTrip, EveryFieldKindLoadsAndDumpsAsWritten) {
    InlineContent content;
    content.File("scenes/test.json", kEveryKind);
    ASSERT_TRUE(content.Load()) << content.AllErrors();
    const json fields = FieldsAt(engine::SnapshotScene(content.GetScene()), "/World/Main");

    EXPECT_EQ(fields["flag"], true);
    EXPECT_EQ(fields["count"], -42);
    EXPECT_EQ(fields["speed"], 2.5);
    EXPECT_EQ(fields["label"], "hello \"cat\"");
    EXPECT_EQ(fields["mood"], "Angry");
    EXPECT_EQ(fields["size"], json({1.5, -2.0}));
    EXPECT_EQ(fields["offset"], json({1.0, 2.0, 3.0}));
    // The file gives Euler angles in degrees and the dump a quaternion as x, y, z, w. A turn of 90
    // degrees about y has y = sin 45° and w = cos 45°, both about 0.70711.
    EXPECT_NEAR(fields["turn"][1].get<double>(), 0.70711, 1e-4);
    EXPECT_NEAR(fields["turn"][3].get<double>(), 0.70711, 1e-4);
    // Six hex digits mean an opaque colour; the dump writes the alpha out as a fourth pair, ff.
    EXPECT_EQ(fields["tint"], "#ff8800ff");
    // The file says "../Target", relative to Main; references are dumped as absolute paths
    // whichever way they were written.
    EXPECT_EQ(fields["target"], "/World/Target");
    EXPECT_EQ(fields["partner"], "/World/Other");
    EXPECT_EQ(fields["tune"], "tunes/hum");
    EXPECT_EQ(fields["onPoke"], json({{"node", "/World/Other"}, {"call", "Poke"}}));
    EXPECT_EQ(fields["weights"], json({0.25, 4.0}));
    EXPECT_EQ(fields["waypoints"], json({"/World/Target", "/World/Other"}));
    // An unset binding stays in its list as null, so the entries after it would keep their
    // positions.
    EXPECT_EQ(fields["signals"], json({json{{"node", "/World/Door"}, {"call", "Open"}}, nullptr}));
    EXPECT_EQ(fields["pokes"], 0);
    // OnCreate records whether the target was already set. Target stands after Main in the file,
    // so true means references are resolved across the whole scene before components are created.
    EXPECT_EQ(fields["targetSetAtCreate"], true);
}

// The second scene is written in the dump's own spellings (quaternion, eight-digit colour,
// absolute paths), so this also shows that the loader reads each form the dump writes.
TEST(FieldRoundTrip, ADumpLoadsBackToTheSameDump) {
    InlineContent first;
    first.File("scenes/test.json", kEveryKind);
    ASSERT_TRUE(first.Load()) << first.AllErrors();
    const json dumped = engine::SnapshotScene(first.GetScene());

    InlineContent second;
    second.File("scenes/test.json", SceneFromDump(dumped));
    ASSERT_TRUE(second.Load()) << second.AllErrors();
    const json again = engine::SnapshotScene(second.GetScene());
    // Target is not compared because it has no component for FieldsAt to read.
    for (const char* path : {"/World/Main", "/World/Other", "/World/Door"}) {
        EXPECT_EQ(FieldsAt(again, path), FieldsAt(dumped, path)) << path;
    }
}

TEST(FieldRoundTrip, TheOtherSpellingsOfRotationColourAndEnumLoadTheSameValue) {
    // Each pair spells one value in two ways. Three numbers for "turn" are degrees and four a
    // quaternion; colour bytes are divided by 255, so 0x88 = 136 gives 0.533333 and 0x80 = 128
    // gives 0.50196; mood 2 is Sleepy, counting from 0.
    const std::vector<std::pair<std::string, std::string>> spellings = {
        {R"("turn": [0, 90, 0])", R"("turn": {"x": 0, "y": 0.7071068, "z": 0, "w": 0.7071068})"},
        {R"("turn": [0, 90, 0])", R"("turn": [0, 0.7071068, 0, 0.7071068])"},
        {R"("tint": "#ff8800")", R"("tint": [1, 0.533333, 0, 1])"},
        {R"("tint": "#ff880080")", R"("tint": [1, 0.533333, 0, 0.50196])"},
        {R"("mood": "Sleepy")", R"("mood": 2)"},
        {R"("target": "/World/B")", R"("target": "../B")"},
    };
    for (const auto& [a, b] : spellings) {
        json dumps[2];
        for (int i = 0; i < 2; ++i) {
            InlineContent content;
            // The spelling under test is the only field set, so a difference between the dumps can
            // come from nothing else. Node B is there for the two "target" spellings to resolve
            // to.
            content.File("scenes/test.json", R"({"nodes": [{"name": "World", "children": [{"name": "A",
                "components": [{"type": "Gadget", "fields": {)" +
                                                 (i == 0 ? a : b) + R"(}}]}, {"name": "B"}]}]})");
            ASSERT_TRUE(content.Load()) << content.AllErrors();
            dumps[i] = FieldsAt(engine::SnapshotScene(content.GetScene()), "/World/A");
        }
        EXPECT_EQ(dumps[0], dumps[1]) << a << " vs " << b;
    }
}

// These values belong to the node or to the component's enabled flag, not to a field table, so
// they are read from the live tree and not from dumped fields.
TEST(FieldRoundTrip, NodeKeysReachTheTree) {
    InlineContent content;
    content.File("scenes/test.json", kEveryKind);
    ASSERT_TRUE(content.Load()) << content.AllErrors();
    const engine::Node* main = content.Find("/World/Main");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->Tag(), "Gizmo");
    EXPECT_EQ(main->Layer(), 4);
    EXPECT_EQ(main->GetTransform().LocalPosition(), engine::Vec3(1.0f, 2.0f, 3.0f));
    // The angle has been through a quaternion and back, hence the tolerance; position and scale
    // are compared exactly.
    EXPECT_NEAR(main->GetTransform().LocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(main->GetTransform().LocalScale(), engine::Vec3(2.0f));
    EXPECT_FALSE(content.Find<Gadget>("/World/Other")->IsEnabled());
}
