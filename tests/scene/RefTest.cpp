// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Scene.h"
#include "tests/support/SceneFixture.h"

using engine::Node;
using engine::Ref;
using testing_support::SceneFixture;

namespace {
// Rings a bell every frame; the bell is a reference set in the scene.
struct Ringer : engine::Component {
    Ref<Node> bell;
    int rings = 0;
    int stepsFinished = 0;
    static const engine::FieldTable& Fields() {
        static const engine::FieldTable table =
            engine::FieldTable::Of<Ringer>().Config("bell", &Ringer::bell).Build();
        return table;
    }
    void OnUpdate() override {
        bell->SetName("rung");
        ++rings;
        ++stepsFinished;
    }
};
struct Counter : engine::Component {
    int updates = 0;
    void OnUpdate() override { ++updates; }
};
}  // namespace

TEST(MissingReference, EndsOneComponentsStepWithOneLogLineWhileOthersRun) {
    engine::ComponentRegistry::Add<Ringer>("Ringer");
    SceneFixture scene([](engine::Scene& s) {
        s.CreateNode("Broken").AddComponent<Ringer>();
        s.CreateNode("AlsoBroken").AddComponent<Ringer>();
        s.CreateNode("Healthy").AddComponent<Counter>();
    });
    scene.Step(10);
    EXPECT_EQ(scene.Find<Ringer>("/Broken")->stepsFinished, 0);
    EXPECT_EQ(scene.Find<Counter>("/Healthy")->updates, 10);
    // Once per component and field, naming the type, the node's path and the field.
    EXPECT_EQ(scene.Log().Count("missing reference"), 2) << scene.Log().All();
    EXPECT_EQ(scene.Log().Count("Ringer on /Broken: field 'bell' is empty"), 1) << scene.Log().All();
    EXPECT_EQ(scene.Log().Count("/AlsoBroken"), 1);
}

TEST(MissingReference, AReferenceToADestroyedNodeReadsEmptyAfterTheFrame) {
    engine::ComponentRegistry::Add<Ringer>("Ringer");
    SceneFixture scene([](engine::Scene& s) {
        Node& bell = s.CreateNode("Bell");
        s.CreateNode("Ringer").AddComponent<Ringer>().bell = &bell;
    });
    scene.Step(3);
    Ringer* ringer = scene.Find<Ringer>("/Ringer");
    EXPECT_EQ(ringer->rings, 3);
    ringer->bell->Destroy();    // (the ringer renamed it)
    EXPECT_TRUE(ringer->bell);  // destroyed at the end of the frame, not before
    scene.Step(1);
    EXPECT_FALSE(ringer->bell);
    scene.Step(5);
    EXPECT_EQ(ringer->rings, 4);  // the frame it was destroyed in still rang
    EXPECT_EQ(scene.Log().Count("field 'bell' is empty"), 1);
}

TEST(Ref, IsAWeakCheckedHandle) {
    SceneFixture scene;
    Node& node = scene.GetScene().CreateNode("N");
    Ref<Node> ref = &node;
    Ref<Node> copy = ref;
    EXPECT_EQ(copy.Get(), &node);
    EXPECT_TRUE(ref == copy);
    Ref<Node> empty;
    EXPECT_EQ(empty.Get(), nullptr);
    EXPECT_THROW((void)empty->Name(), engine::MissingReference);
}
