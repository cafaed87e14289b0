// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/content/JsonSceneSource.h"
#include "engine/core/Paths.h"
#include "tests/content/ContentTestSupport.h"

using content_tests::Gadget;
using content_tests::InlineContent;

namespace {
// The prefab that the tests here instantiate. Its references are relative to the node that carries
// the Gadget: "Lid/Knob" goes down into the instance, while ".." leaves it for whatever parent the
// scene gives it. The speed of 1 and the Lid height of 1 are the values that untouched instances
// are checked against.
const char* kCrate = R"({"name": "Crate", "tag": "Crate",
    "components": [{"type": "Gadget", "fields": {"speed": 1, "target": "Lid/Knob", "waypoints": ["..", "Lid"]}}],
    "children": [{"name": "Lid", "transform": {"position": [0, 1, 0]}, "children": [{"name": "Knob"}]}]})";
}  // namespace

TEST(Prefabs, InstancesTakeTheirOverridesAndLeaveThePrefabAlone) {
    InlineContent content;
    content.File("prefabs/crate.json", kCrate);
    // A changes the prefab in each possible place. Keys on the instance itself apply to the
    // prefab's root, "fields" is keyed by component type, and "overrides" by node path below the
    // root, so the root's own name is left out. "components" and "children" add to what the prefab
    // has. The second instance changes nothing and so keeps the name Crate.
    content.File("scenes/test.json", R"({"nodes": [{"name": "World", "children": [
        {"prefab": "crate", "name": "A", "tag": "Special", "active": true, "transform": {"position": [5, 0, 0]},
         "fields": {"Gadget": {"speed": 4}},
         "overrides": {"Lid": {"transform": {"position": [0, 2, 0]}}, "Lid/Knob": {"active": false, "tag": "Knob"}},
         "components": [{"type": "Door"}], "children": [{"name": "Sticker"}]},
        {"prefab": "crate"}]}]})");
    ASSERT_TRUE(content.Load()) << content.AllErrors();

    const engine::Node* a = content.Find("/World/A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Tag(), "Special");
    EXPECT_EQ(a->GetTransform().LocalPosition(), engine::Vec3(5.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(a->GetComponent<Gadget>()->speed, 4.0f);
    // The Door is added beside the Gadget, which the line above still finds.
    EXPECT_NE(a->GetComponent<content_tests::Door>(), nullptr);
    EXPECT_NE(content.Find("/World/A/Sticker"), nullptr);
    EXPECT_EQ(content.Find("/World/A/Lid")->GetTransform().LocalPosition(), engine::Vec3(0.0f, 2.0f, 0.0f));
    EXPECT_FALSE(content.Find("/World/A/Lid/Knob")->IsActiveSelf());
    EXPECT_EQ(content.Find("/World/A/Lid/Knob")->Tag(), "Knob");

    // This instance is made after A from the same file. Had A's overrides been written into shared
    // prefab data, they would show here as speed 4, a Lid at height 2 or an inactive Knob.
    const engine::Node* plain = content.Find("/World/Crate");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Tag(), "Crate");
    EXPECT_FLOAT_EQ(plain->GetComponent<Gadget>()->speed, 1.0f);
    EXPECT_TRUE(content.Find("/World/Crate/Lid/Knob")->IsActiveSelf());
    EXPECT_EQ(content.Find("/World/Crate/Lid")->GetTransform().LocalPosition(),
              engine::Vec3(0.0f, 1.0f, 0.0f));
}

TEST(Prefabs, RelativeReferencesResolveInsideEachInstance) {
    InlineContent content;
    content.File("prefabs/crate.json", kCrate);
    content.File("scenes/test.json", R"({"nodes": [{"name": "World", "children": [
        {"prefab": "crate", "name": "A"}, {"prefab": "crate", "name": "B"}]}]})");
    ASSERT_TRUE(content.Load()) << content.AllErrors();
    // Declared as std::string so that the literals convert and can be joined to the paths below.
    for (const std::string name : {"A", "B"}) {
        const Gadget* gadget = content.Find<Gadget>("/World/" + name);
        ASSERT_NE(gadget, nullptr);
        EXPECT_EQ(gadget->target.Get(), content.Find("/World/" + name + "/Lid/Knob"));
        ASSERT_EQ(gadget->waypoints.size(), 2u);
        // ".." from /World/A and from /World/B is the same node, so this waypoint is shared, while
        // the target and the Lid differ for each instance.
        EXPECT_EQ(gadget->waypoints[0].Get(), content.Find("/World"));
        EXPECT_EQ(gadget->waypoints[1].Get(), content.Find("/World/" + name + "/Lid"));
    }
}

TEST(Prefabs, AnOverriddenReferenceReplacesThePrefabsOwn) {
    InlineContent content;
    content.File("prefabs/crate.json", kCrate);
    // An absolute path in an override points outside the instance. Without it, target would be the
    // prefab's own /World/Crate/Lid/Knob.
    content.File("scenes/test.json", R"({"nodes": [{"name": "World", "children": [{"name": "Shelf"},
        {"prefab": "crate", "fields": {"Gadget": {"target": "/World/Shelf"}}}]}]})");
    ASSERT_TRUE(content.Load()) << content.AllErrors();
    EXPECT_EQ(content.Find<Gadget>("/World/Crate")->target.Get(), content.Find("/World/Shelf"));
}

TEST(Prefabs, NestedPrefabsCanBeOverriddenThroughTheOuterOne) {
    InlineContent content;
    content.File("prefabs/crate.json", kCrate);
    content.File("prefabs/shelf.json",
                 R"({"name": "Shelf", "children": [{"prefab": "crate", "name": "Top"}]})");
    // Override paths run through the nested prefab under the name its user gave it: the crate is
    // Top here, not Crate. "Top/Lid" reaches a node that only crate.json defines, and "Top"
    // carries component fields in the same form an instance would.
    content.File("scenes/test.json", R"({"nodes": [{"prefab": "shelf",
        "overrides": {"Top/Lid": {"active": false}, "Top": {"fields": {"Gadget": {"count": 3}}}}}]})");
    ASSERT_TRUE(content.Load()) << content.AllErrors();
    EXPECT_FALSE(content.Find("/Shelf/Top/Lid")->IsActiveSelf());
    EXPECT_EQ(content.Find<Gadget>("/Shelf/Top")->count, 3);
}

TEST(Prefabs, ReferencesAreResolvedBeforeAnyOnCreateEvenForwardOnes) {
    InlineContent content;
    // The target lies later in the list and in another file, so it does not exist yet when First
    // is read. References can be resolved only after all nodes are made, and components created
    // only after that.
    content.File("scenes/test.json", R"({"nodes": [
        {"name": "First", "components": [{"type": "Gadget", "fields": {"target": "/Last/Deep"}}]},
        {"include": "later"}]})");
    // The nodes of a part take the place of the include, at the same level. Last is therefore a
    // root, and the path is /Last/Deep with no node for the part.
    content.File("parts/later.json", R"({"nodes": [{"name": "Last", "children": [{"name": "Deep"}]}]})");
    ASSERT_TRUE(content.Load()) << content.AllErrors();
    EXPECT_TRUE(content.Find<Gadget>("/First")->targetSetAtCreate);
}

TEST(Prefabs, ComponentsAreCreatedParentFirstInFileOrder) {
    InlineContent content;
    // P's children are written before its components, so Door comes first in the text. Gadget is
    // still expected first, because a node's own components precede those of its children whatever
    // the order of its keys.
    content.File("scenes/test.json", R"({"nodes": [{"name": "P", "children": [{"name": "C",
        "components": [{"type": "Door"}]}], "components": [{"type": "Gadget"}]}]})");
    ASSERT_TRUE(content.Load()) << content.AllErrors();
    const auto& all = content.GetScene().AllComponents();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_STREQ(all[0]->TypeName(), "Gadget");
    EXPECT_STREQ(all[1]->TypeName(), "Door");
}

TEST(Prefabs, StoryAndSandboxShareTheOneHousePart) {
    content_tests::RegisterTestKinds();
    engine::DiskContentFiles files(engine::Paths::ContentDir());
    engine::JsonSceneSource source(files);
    std::vector<std::string> errors;
    ASSERT_TRUE(source.Open(errors));
    // One list of paths for each scene, in the order of the loop. The scenes themselves end with
    // each round, so only copied strings are kept.
    std::vector<std::vector<std::string>> houses;
    for (const char* name : {"StoryScene", "SandboxScene"}) {
        engine::Scene scene;
        scene.BeginLoad();
        // The check for an empty list keeps errors[0] valid even if Build fails without a message.
        ASSERT_TRUE(source.Build(name, scene, errors)) << name << ": " << (errors.empty() ? "" : errors[0]);
        scene.EndLoad();
        std::vector<std::string> paths;
        for (const engine::Node* node : scene.AllNodes()) {
            // A prefix test, so it takes in /House and everything below it, and would also take in
            // another root whose name starts with House.
            if (node->Path().rfind("/House", 0) == 0) paths.push_back(node->Path());
        }
        houses.push_back(paths);
    }
    // Two empty lists would compare equal, so the house must first be shown to have more than
    // three nodes.
    EXPECT_GT(houses[0].size(), 3u);
    EXPECT_EQ(houses[0], houses[1]);
    // Neither scene file spells the house out: it comes from the part.
    for (const char* file : {"scenes/story_scene.json", "scenes/sandbox_scene.json"}) {
        const std::string text = *files.Read(file);
        // This compares raw text, not parsed JSON. Changing the spacing inside the include would
        // fail the test though the scene stayed the same.
        EXPECT_NE(text.find(R"({"include": "house"})"), std::string::npos) << file;
        EXPECT_EQ(text.find("Kitchen"), std::string::npos) << file;
    }
}
