// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "tests/content/ContentTestSupport.h"

using content_tests::Door;
using content_tests::Gadget;
using content_tests::InlineContent;

namespace {
// The three bindings use the three ways to write a node: from the root, as a child of the button,
// and through the parent to a sibling. The node "Self" holds a Door ahead of its Gadget, so
// finding "Poke" there means going past a component that does not offer it.
const char* kScene = R"({"nodes": [{"name": "UI", "children": [
    {"name": "Button", "components": [{"type": "Gadget", "fields": {
        "onPoke": {"node": "/UI/Door", "call": "Open"},
        "signals": [{"node": "Self", "call": "Poke"}, {"node": "../Door", "call": "Open"}]}}],
     "children": [{"name": "Self", "components": [{"type": "Door"}, {"type": "Gadget"}]}]},
    {"name": "Door", "components": [{"type": "Door"}]}]}]})";
}  // namespace

TEST(Bindings, InvokeCallsTheBoundOperation) {
    InlineContent content;
    content.File("scenes/test.json", kScene);
    ASSERT_TRUE(content.Load()) << content.AllErrors();
    const Gadget* button = content.Find<Gadget>("/UI/Button");
    EXPECT_TRUE(button->onPoke.Invoke());
    EXPECT_TRUE(content.Find<Door>("/UI/Door")->open);
    // The first component of the node that offers the operation is the one called.
    ASSERT_EQ(button->signals.size(), 2u);
    EXPECT_TRUE(button->signals[0].Invoke());
    EXPECT_EQ(content.Find<Gadget>("/UI/Button/Self")->pokes, 1);
    // The target is the component that offers the operation, not the node named in the scene.
    EXPECT_EQ(button->signals[0].Target(), content.Find<Gadget>("/UI/Button/Self"));
}

TEST(Bindings, AnEmptyBindingDoesNothing) {
    const engine::Binding empty;
    EXPECT_FALSE(empty.IsBound());
    // Nothing to call is an ordinary result, reported as false. Only a binding whose target has
    // gone throws, as below.
    EXPECT_FALSE(empty.Invoke());
}

TEST(Bindings, ABindingToADestroyedNodeIsAMissingReferenceNamingTheField) {
    InlineContent content;
    content.File("scenes/test.json", kScene);
    ASSERT_TRUE(content.Load()) << content.AllErrors();
    content.Find("/UI/Door")->Destroy();
    content.GetScene().FlushDestroyed();
    const Gadget* button = content.Find<Gadget>("/UI/Button");
    try {
        button->onPoke.Invoke();
        // Reached only if Invoke returns. The handler then checks the field that holds the
        // binding, "onPoke", not the operation "Open".
        FAIL() << "expected a missing reference";
    } catch (const engine::MissingReference& missing) {
        EXPECT_STREQ(missing.Field(), "onPoke");
    }
}

TEST(Bindings, CodeCanBindOnlyToWhatIsOffered) {
    InlineContent content;
    content.File("scenes/test.json", kScene);
    ASSERT_TRUE(content.Load()) << content.AllErrors();
    engine::Node& door = *content.Find("/UI/Door");
    EXPECT_TRUE(engine::Binding::To(door, "Open").IsBound());
    // Door offers only "Open". Asking for anything else gives an unbound binding and no exception,
    // whether a node or one component is asked.
    EXPECT_FALSE(engine::Binding::To(door, "Poke").IsBound());
    EXPECT_FALSE(engine::Binding::To(*door.GetComponent<Door>(), "Fly").IsBound());
}
