// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/DesktopPlayInput.h"
#include "engine/ui/OnScreenStick.h"
#include "engine/ui/UiBinding.h"
#include "engine/ui/UiButton.h"
#include "tests/support/SceneFixture.h"
#include "tests/ui/UiTestScene.h"

using engine::Vec2;
using testing_support::SceneFixture;

namespace {

// Stands in for the cat's input record and its relays.
class TestInputs final : public engine::Component {
public:
    Vec2 move{0.0f};
    Vec2 look{0.0f};
    bool jump = false;
    bool sprint = false;
    // Counts calls, where the fields above keep only the last value, so a test can tell one call
    // from a repeated one.
    int hides = 0;

    void MoveInput(Vec2 value) { move = value; }
    void LookInput(Vec2 value) { look = value; }
    void JumpInput(bool value) { jump = value; }
    void SprintInput(bool value) { sprint = value; }
    void HideInBox() { ++hides; }

    // Lists only the operation that takes no argument. Those that take a value are registered by
    // value type in Register, which is why a plain event is offered HideInBox alone.
    static const engine::FieldTable& Fields() {
        static const engine::FieldTable table =
            engine::FieldTable::Of<TestInputs>().Operation("HideInBox", &TestInputs::HideInBox).Build();
        return table;
    }
    // Each test that uses TestInputs calls this before it adds the component; the flag lets only
    // the first call in the process register anything.
    static void Register() {
        static bool done = false;
        if (done) return;
        done = true;
        engine::ComponentRegistry::Add<TestInputs>("TestInputs");
        // The order of these two lines shows in an error message: the test of bad bindings expects
        // MoveInput to be listed before LookInput.
        engine::ValueOperations<Vec2>::Add<TestInputs>("MoveInput", &TestInputs::MoveInput);
        engine::ValueOperations<Vec2>::Add<TestInputs>("LookInput", &TestInputs::LookInput);
        engine::ValueOperations<bool>::Add<TestInputs>("JumpInput", &TestInputs::JumpInput);
        engine::ValueOperations<bool>::Add<TestInputs>("SprintInput", &TestInputs::SprintInput);
    }
};

// Finds nodes in a scene and keeps the loader's errors, as the content loader does.
class SceneContext final : public engine::FieldContext {
public:
    explicit SceneContext(engine::Scene& scene) : _scene(scene) {}
    engine::Node* FindNode(std::string_view path) override { return _scene.Find(path); }
    void Error(std::string message) override { errors.push_back(std::move(message)); }
    std::vector<std::string> errors;

private:
    // Held by reference, so the scene must outlive the context.
    engine::Scene& _scene;
};

TEST(UiBinding, ContentBindingsReachTypedAndPlainOperations) {
    TestInputs::Register();
    SceneFixture scene;
    engine::Scene& s = scene.GetScene();
    auto& inputs = s.CreateNode("Player").AddComponent<TestInputs>();
    engine::Canvas& canvas = ui_test::MakeCanvas(s);
    auto& stick =
        ui_test::MakeRect(s, canvas.GetNode(), "Stick", {0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 300.0f})
            .GetNode()
            .AddComponent<engine::OnScreenStick>();
    auto& button =
        ui_test::MakeRect(s, canvas.GetNode(), "Hide", {0.5f, 0.5f}, {0.0f, 0.0f}, {100.0f, 100.0f})
            .GetNode()
            .AddComponent<engine::UiButton>();

    SceneContext context(s);
    // The stick's binding is given as a list and the button's as a single object; both forms must
    // load.
    ASSERT_TRUE(engine::FieldTraits<engine::ValueRelay<Vec2>>::Load(
        nlohmann::json::parse(R"([{"node": "/Player", "call": "MoveInput"}])"), stick.onValue, context));
    ASSERT_TRUE(engine::FieldTraits<engine::UiEvent>::Load(
        nlohmann::json::parse(R"({"node": "/Player", "call": "HideInBox"})"), button.onClick, context));
    EXPECT_TRUE(context.errors.empty());

    stick.onValue.Send(stick, Vec2{0.25f, -1.0f});
    EXPECT_EQ(inputs.move, (Vec2{0.25f, -1.0f}));
    button.Click();
    EXPECT_EQ(inputs.hides, 1);
    // Saving writes a list even for the button, which was loaded from a single object. "call"
    // comes before "node" because nlohmann::json sorts object keys by default.
    EXPECT_EQ(engine::FieldTraits<engine::ValueRelay<Vec2>>::Save(stick.onValue).dump(),
              R"([{"call":"MoveInput","node":"/Player"}])");
    EXPECT_EQ(engine::FieldTraits<engine::UiEvent>::Save(button.onClick).dump(),
              R"([{"call":"HideInBox","node":"/Player"}])");
}

TEST(UiBinding, BadBindingsAreContentErrorsNamingWhatWasExpected) {
    TestInputs::Register();
    SceneFixture scene;
    engine::Scene& s = scene.GetScene();
    s.CreateNode("Player").AddComponent<TestInputs>();
    engine::ValueRelay<Vec2> relay;
    engine::UiEvent event;
    struct Case {
        const char* json;
        // Chooses the loader: true reads the JSON as a relay of Vec2 values, false as a plain
        // event. The kind decides what is offered: JumpInput exists but takes a bool, so the Vec2
        // relay must refuse it, and the plain event must refuse MoveInput because that needs a
        // value.
        bool typed;
        const char* expected;
    };
    // The typed relays read their bindings by the same rules, and with the same messages, as a plain one.
    const Case cases[] = {
        {R"({"node": "/Nobody", "call": "MoveInput"})", true, "which names no node"},
        {R"([{"node": "/Nobody", "call": "HideInBox"}])", false, "which names no node"},
        {R"({"node": "/Player", "call": "JumpInput"})", true,
         "expected an operation taking [x, y] that a component of /Player offers (TestInputs.MoveInput, "
         "TestInputs.LookInput), found \"JumpInput\""},
        {R"({"node": "/Player", "call": "MoveInput"})", false,
         "expected an operation that a component of /Player offers (TestInputs.HideInBox), found "
         "\"MoveInput\""},
        {R"({"node": "/Player"})", true, "expected a binding {\"node\": \"/Path\", \"call\": \"Operation\"}"},
        {R"({"node": "/Player", "call": "MoveInput", "value": 1})", true,
         "expected only \"node\" and \"call\""},
        {R"({"node": 3, "call": "HideInBox"})", false, "expected a node path"},
    };
    for (const Case& c : cases) {
        // A new context for each case, so the count of errors below belongs to this case alone.
        SceneContext context(s);
        const auto json = nlohmann::json::parse(c.json);
        const bool ok = c.typed ? engine::FieldTraits<engine::ValueRelay<Vec2>>::Load(json, relay, context)
                                : engine::FieldTraits<engine::UiEvent>::Load(json, event, context);
        EXPECT_FALSE(ok) << c.json;
        // One bad binding gives exactly one message. ASSERT ends the test otherwise, because the
        // next line reads the first element.
        ASSERT_EQ(context.errors.size(), 1u) << c.json;
        EXPECT_NE(context.errors[0].find(c.expected), std::string::npos) << context.errors[0];
    }
}

TEST(UiBinding, ATargetThatIsGoneIsLoggedOnceAndTheRestStillRun) {
    TestInputs::Register();
    SceneFixture scene;
    engine::Scene& s = scene.GetScene();
    auto& kept = s.CreateNode("Kept").AddComponent<TestInputs>();
    engine::Node& gone = s.CreateNode("Gone");
    auto& goneInputs = gone.AddComponent<TestInputs>();
    engine::Node& owner = s.CreateNode("Owner");
    auto& button = owner.AddComponent<engine::UiButton>();
    auto& stick = owner.AddComponent<engine::OnScreenStick>();
    // The target that will vanish stands first in both lists, so a call that reaches the second
    // one shows that a missing target does not end the run.
    button.onClick.bindings = {engine::Binding::To(goneInputs, "HideInBox"),
                               engine::Binding::To(kept, "HideInBox")};
    stick.onValue.bindings = {engine::ValueBinding<Vec2>::To(goneInputs, "MoveInput"),
                              engine::ValueBinding<Vec2>::To(kept, "MoveInput")};
    // As the loader does: the bindings learn the names of their fields.
    engine::ComponentRegistry::BindFieldNames(button);
    engine::ComponentRegistry::BindFieldNames(stick);
    // goneInputs refers to a component of this node, so nothing after this line may use it.
    gone.Destroy();
    scene.Step();
    // Clicks and sends come in pairs: the first meets the missing target and logs it, the second
    // must reach the kept target again without another log line.
    button.Click();
    button.Click();
    stick.onValue.Send(stick, Vec2{1.0f, 0.0f});
    stick.onValue.Send(stick, Vec2{0.0f, 1.0f});
    EXPECT_EQ(kept.hides, 2);
    EXPECT_EQ(kept.move, (Vec2{0.0f, 1.0f}));
    // The message names the field, which the button and the stick learned from BindFieldNames
    // above.
    EXPECT_EQ(scene.Log().Count("field 'onClick'"), 1);
    EXPECT_EQ(scene.Log().Count("field 'onValue'"), 1);
    // A control letting go as its scene ends stays quiet about targets that went first.
    stick.onValue.Send(stick, Vec2{0.0f}, false);
    // One line for the button and one for the stick, both from the earlier calls; the final send
    // with false adds none.
    EXPECT_EQ(scene.Log().Count("missing reference"), 2);
}

// Desktop play drives the same relays: the game cannot tell a key from a finger.
TEST(DesktopPlayInput, KeysMouseAndGamepadReachTheSameRelays) {
    TestInputs::Register();
    SceneFixture scene;
    engine::Scene& s = scene.GetScene();
    auto& inputs = s.CreateNode("Player").AddComponent<TestInputs>();
    auto& desktop = s.CreateNode("Desktop").AddComponent<engine::DesktopPlayInput>();
    // Here the relays get listeners in code instead of bindings from content; each passes its
    // value to the same record, so the checks read only that.
    desktop.onMove.AddListener([&](Vec2 v) { inputs.MoveInput(v); });
    desktop.onLook.AddListener([&](Vec2 v) { inputs.LookInput(v); });
    desktop.onJump.AddListener([&](bool v) { inputs.JumpInput(v); });
    desktop.onSprint.AddListener([&](bool v) { inputs.SprintInput(v); });
    desktop.onAct.AddListener([&] { inputs.HideInBox(); });
    scene.Step();

    scene.Key("W", true);
    scene.Key("D", true);
    scene.Key("Space", true);
    scene.Key("Left Shift", true);
    scene.Key("E", true);
    scene.Step();
    // W and D together point to (1, 1), whose length is the square root of 2. Scaled back to
    // length 1, each part is the square root of 0.5, about 0.707, so a diagonal is no faster than
    // a straight move.
    EXPECT_NEAR(inputs.move.x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(inputs.move.y, std::sqrt(0.5f), 1e-5f);
    EXPECT_TRUE(inputs.jump);
    EXPECT_TRUE(inputs.sprint);
    EXPECT_EQ(inputs.hides, 1);
    scene.Step();
    EXPECT_EQ(inputs.hides, 1) << "a held key acts once";

    // Every key goes up, so none is still held when the mouse and gamepad parts begin.
    for (const char* key : {"W", "D", "Space", "Left Shift", "E"}) scene.Key(key, false);
    scene.Step();
    EXPECT_EQ(inputs.move, Vec2{0.0f});
    EXPECT_FALSE(inputs.jump);
    EXPECT_FALSE(inputs.sprint);

    // Mouse motion looks only while the pointer is locked; Tab locks it, Escape frees it.
    auto mouse = [&](Vec2 delta) {
        // Only queues the motion; the relays see it in the next scene step.
        engine::InputEvent e;
        e.kind = engine::InputEvent::Kind::PointerDelta;
        e.position = delta;
        engine::Input::Current().Queue(e);
    };
    mouse({12.0f, 3.0f});
    scene.Step();
    // The pointer is not locked yet, so the motion is dropped.
    EXPECT_EQ(inputs.look, Vec2{0.0f});
    scene.Key("Tab", true);
    scene.Step();
    EXPECT_TRUE(engine::Input::Current().IsPointerLocked());
    mouse({12.0f, 3.0f});
    mouse({3.0f, 1.0f});
    scene.Step();
    // Both motions were queued before the same step, so they arrive as one sum: 12 + 3 and 3 + 1.
    EXPECT_EQ(inputs.look, (Vec2{15.0f, 4.0f}));
    // The look is an amount per frame and not a held state, so a frame without motion must send
    // zero.
    scene.Step();
    EXPECT_EQ(inputs.look, Vec2{0.0f}) << "a still mouse looks nowhere";
    scene.Key("Escape", true);
    scene.Step();
    EXPECT_FALSE(engine::Input::Current().IsPointerLocked());

    // The gamepad's left stick moves past its dead zone; its A button jumps.
    auto pad = [&](int axis, float value) {
        engine::InputEvent e;
        e.kind = engine::InputEvent::Kind::GamepadAxis;
        e.id = axis;
        e.value = value;
        engine::Input::Current().Queue(e);
    };
    pad(engine::gamepad::kLeftY, 0.1f);
    scene.Step();
    // A deflection of 0.1 lies inside the dead zone and reads as no move at all.
    EXPECT_EQ(inputs.move, Vec2{0.0f});
    pad(engine::gamepad::kLeftY, 1.0f);
    engine::InputEvent a;
    a.kind = engine::InputEvent::Kind::GamepadButton;
    a.id = engine::gamepad::kA;
    a.down = true;
    engine::Input::Current().Queue(a);
    scene.Step();
    // Full deflection still gives exactly 1, so the dead zone does not shorten the stick's range.
    EXPECT_EQ(inputs.move, (Vec2{0.0f, 1.0f}));
    EXPECT_TRUE(inputs.jump);
}

}  // namespace
