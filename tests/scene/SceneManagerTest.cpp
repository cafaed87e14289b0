// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "tests/support/RecordingComponent.h"
#include "tests/support/SceneFixture.h"

using engine::Node;
using testing_support::SceneFixture;

namespace {
// A long-lived service: the first one keeps the role, a later duplicate removes its own node.
struct Service : engine::Component {
    static inline Service* Instance = nullptr;
    static inline int duplicatesRemoved = 0;
    void OnCreate() override {
        if (Instance && Instance != this) {
            ++duplicatesRemoved;
            GetNode().Destroy();
            return;
        }
        Instance = this;
        GetNode().MarkPersistent();
    }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};
struct LoadAsker : engine::Component {
    std::string target;
    static inline bool ranPastTheRequest = false;
    void OnUpdate() override {
        if (target.empty()) return;
        engine::SceneManager::Current()->LoadScene(target);
        target.clear();
        ranPastTheRequest = GetScene().Find("/Asker") == &GetNode();
    }
};
// Updates after the asker in the same frame.
struct LateWitness : engine::Component {
    static inline int updates = 0;
    void OnUpdate() override { ++updates; }
};
// Destroys the node at `target` as soon as it is created.
struct Remover : engine::Component {
    std::string target;
    void OnCreate() override {
        if (Node* node = GetScene().Find(target)) node->Destroy();
    }
};
void BuildWithService(engine::Scene& s, const char* marker) {
    s.CreateNode("Services").AddComponent<Service>();
    s.CreateNode(marker);
}
}  // namespace

TEST(SceneManager, LoadsAtTheEndOfTheFrameAndKeepsTheFirstLongLivedService) {
    Service::Instance = nullptr;
    Service::duplicatesRemoved = 0;
    SceneFixture scene([](engine::Scene& s) {
        BuildWithService(s, "MenuMarker");
        s.CreateNode("Asker").AddComponent<LoadAsker>().target = "House";
    });
    scene.AddScene("House", [](engine::Scene& s) { BuildWithService(s, "HouseMarker"); });
    Service* first = Service::Instance;
    ASSERT_NE(first, nullptr);
    engine::Ref<Node> asker = scene.Find("/Asker");

    scene.Step(1);
    EXPECT_FALSE(asker);  // the old scene went at the end of the frame that asked
    EXPECT_EQ(scene.GetScene().Name(), "House");
    EXPECT_EQ(scene.GetScene().BuildIndex(), 1);
    EXPECT_NE(scene.Find("/HouseMarker"), nullptr);
    EXPECT_EQ(scene.Find("/MenuMarker"), nullptr);

    // The duplicate removed itself; the first service is still the one.
    scene.Step(1);
    EXPECT_EQ(Service::Instance, first);
    EXPECT_EQ(Service::duplicatesRemoved, 1);
    int services = 0;
    for (Node* root : scene.GetScene().Roots()) services += root->Name() == "Services" ? 1 : 0;
    EXPECT_EQ(services, 1);
}

// A load happens before the frame's destroyed nodes go, so what the new scene destroys as it is created (a
// duplicate service) is gone when the next frame begins, with its OnDestroy delivered.
TEST(SceneManager, WhatTheNewSceneDestroysAsItIsCreatedGoesInTheFrameThatLoadedIt) {
    Service::Instance = nullptr;
    Service::duplicatesRemoved = 0;
    std::vector<std::string> journal;
    SceneFixture scene([](engine::Scene& s) {
        BuildWithService(s, "MenuMarker");
        s.CreateNode("Asker").AddComponent<LoadAsker>().target = "House";
    });
    scene.AddScene("House", [&](engine::Scene& s) {
        BuildWithService(s, "HouseMarker");
        s.CreateNode("Doomed").AddComponent<testing_support::RecordingComponent>(journal, "Doomed");
        s.CreateNode("Remover").AddComponent<Remover>().target = "/Doomed";
    });
    scene.Step(1);
    ASSERT_EQ(scene.GetScene().Name(), "House");
    EXPECT_EQ(Service::duplicatesRemoved, 1);
    for (const Node* node : scene.GetScene().AllNodes()) {
        EXPECT_FALSE(node->IsDestroying()) << node->Path() << " is still waiting to go";
    }
    EXPECT_EQ(journal.back(), "Doomed.OnDestroy");
}

TEST(SceneManager, TheRestOfTheAskingFrameStillRuns) {
    LoadAsker::ranPastTheRequest = false;
    LateWitness::updates = 0;
    SceneFixture scene([](engine::Scene& s) {
        s.CreateNode("Asker").AddComponent<LoadAsker>().target = "Other";
        s.CreateNode("Witness").AddComponent<LateWitness>();
    });
    scene.AddScene("Other", [](engine::Scene& s) { s.CreateNode("There"); });
    scene.Step(1);
    EXPECT_TRUE(LoadAsker::ranPastTheRequest);
    EXPECT_EQ(LateWitness::updates, 1);
    EXPECT_NE(scene.Find("/There"), nullptr);
    EXPECT_EQ(scene.Find("/Witness"), nullptr);
}

TEST(SceneManager, LoadsByBuildIndexAndRefusesAnIndexOutsideTheList) {
    SceneFixture scene;
    scene.AddScene("Second", [](engine::Scene& s) { s.CreateNode("Two"); });
    engine::SceneManager::Current()->LoadScene(1);
    scene.Step(1);
    EXPECT_NE(scene.Find("/Two"), nullptr);
    engine::SceneManager::Current()->LoadScene(7);
    scene.Step(1);
    EXPECT_NE(scene.Find("/Two"), nullptr);
    EXPECT_EQ(scene.Log().Count("no scene has build index 7"), 1);
}
