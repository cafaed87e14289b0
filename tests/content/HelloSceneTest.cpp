// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/content/JsonSceneSource.h"
#include "engine/core/Paths.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Layers.h"

namespace {
// The game's content, opened as the game opens it.
struct GameContent {
    // Declared before source because source is constructed from it, and members are initialised in
    // the order they are declared.
    engine::DiskContentFiles files{engine::Paths::ContentDir()};
    engine::JsonSceneSource source{files};
    std::vector<std::string> errors;
    // The result of Open is dropped here, so a failure shows only in errors. A test that uses this
    // struct has to check that errors is empty before it relies on source.
    GameContent() { source.Open(errors); }
};
}  // namespace

TEST(HelloScene, LoadsFromContentAndRuns) {
    GameContent content;
    // The streamed errors[0] is evaluated only when the assertion fails, and then the list has at
    // least one element.
    ASSERT_TRUE(content.errors.empty()) << content.errors[0];
    engine::Engine engine(content.source, engine::EngineConfig{true, 1.0 / 60.0, 1, {640.0f, 480.0f}});
    engine.Scenes().SetBuildList(content.source.Scenes().Names());
    ASSERT_TRUE(engine.Scenes().LoadNow("Hello"));
    for (int i = 0; i < 3; ++i) engine.Frame();

    engine::Scene& scene = engine.GetScene();
    const engine::Node* box = scene.Find("/World/Box");
    // An ASSERT leaves the test at once, so the dereferences below never see a null box.
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Tag(), "Box");
    EXPECT_EQ(box->Layer(), *engine::Layers::FromName("ActionObject"));
    EXPECT_NEAR(box->GetTransform().LocalEulerAngles().y, 30.0f, 1e-3f);
    // The two flaps share the parent Box. FlapRight being active in the hierarchy shows that Box
    // and World are active too, so FlapLeft is off through its own flag.
    EXPECT_FALSE(scene.Find("/World/Box/FlapLeft")->IsActiveInHierarchy());
    EXPECT_TRUE(scene.Find("/World/Box/FlapRight")->IsActiveInHierarchy());
    EXPECT_EQ(scene.Find("/World/Floor")->Layer(), *engine::Layers::FromName("Ground"));
}

TEST(BuildList, ListsTheGameScenesWithTheMenuFirst) {
    GameContent content;
    ASSERT_TRUE(content.errors.empty()) << content.errors[0];
    const std::vector<std::string> names = content.source.Scenes().Names();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names[0], "MainMenu");
    // Only the first place in the list is fixed. These scenes may stand in any order after it.
    for (const char* scene : {"CutScene1", "StoryScene", "CutScene3", "CutScene4", "SandboxScene"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), scene), names.end()) << scene;
    }
}

TEST(BuildList, AnUnlistedSceneIsAnErrorThatNamesTheList) {
    GameContent content;
    engine::Scene scene;
    std::vector<std::string> errors;
    // Without an Engine the test brackets the build with BeginLoad and EndLoad itself.
    scene.BeginLoad();
    EXPECT_FALSE(content.source.Build("Attic", scene, errors));
    scene.EndLoad();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("build_list.json:/scenes: expected a scene named \"Attic\""), std::string::npos)
        << errors[0];
}

TEST(BuildList, ABrokenSceneLeavesNothingBehind) {
    engine::MemoryContentFiles files;
    files.Put("build_list.json", R"({"scenes": [{"name": "Bad", "file": "bad"}]})");
    // Node A is valid and comes before B, whose layer name is unknown. The failure therefore
    // arises with a good node ahead of it, and the empty root list below shows that A is not kept
    // either.
    files.Put("scenes/bad.json", R"({"nodes": [{"name": "A"}, {"name": "B", "layer": "Nowhere"}]})");
    engine::JsonSceneSource source(files);
    std::vector<std::string> errors;
    ASSERT_TRUE(source.Open(errors));
    engine::Scene scene;
    scene.BeginLoad();
    EXPECT_FALSE(source.Build("Bad", scene, errors));
    scene.EndLoad();
    EXPECT_TRUE(scene.Roots().empty());
}
