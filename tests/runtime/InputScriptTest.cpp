// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/runtime/InputScript.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Scene.h"
#include "tests/support/SceneFixture.h"

using engine::Input;
using engine::InputScript;
using engine::TouchPhase;
using testing_support::SceneFixture;

namespace {
// Writes down what the input state held in each frame.
struct InputWatcher : engine::Component {
    std::vector<std::string> seen;
    int presses = 0;
    static const engine::FieldTable& Fields() {
        static const engine::FieldTable table =
            engine::FieldTable::Of<InputWatcher>().Operation("Press", &InputWatcher::Press);
        return table;
    }
    void Press() { ++presses; }
    void OnUpdate() override {
        const Input& input = Input::Current();
        const std::string frame = std::to_string(engine::Time::FrameCount());
        for (const engine::Touch& t : input.Touches()) {
            static const char* kNames[] = {"began", "moved", "stationary", "ended", "cancelled"};
            seen.push_back(frame + " touch " + std::to_string(t.id) + " " + kNames[static_cast<int>(t.phase)] + " " +
                           std::to_string(static_cast<int>(t.position.x)));
        }
        if (input.GetKeyDown("W")) seen.push_back(frame + " W down");
        if (input.GetKey("W")) seen.push_back(frame + " W held");
        if (input.PointerPressedThisFrame()) seen.push_back(frame + " press");
        if (input.PointerCancelledThisFrame()) seen.push_back(frame + " pointer cancelled");
    }
};
}  // namespace

TEST(InputScript, DeliversTouchesKeysPointersAndCallsOnTheirFrames) {
    engine::ComponentRegistry::Add<InputWatcher>("InputWatcher");
    SceneFixture scene([](engine::Scene& s) { s.CreateNode("UI").AddComponent<InputWatcher>(); });
    std::string error;
    auto script = InputScript::Parse(R"([
        {"frame": 1, "touch": "began", "id": 3, "x": 100, "y": 50},
        {"frame": 3, "touch": "moved", "id": 3, "x": 140, "y": 50},
        {"frame": 4, "touch": "ended", "id": 3, "x": 140, "y": 50},
        {"frame": 6, "touch": "began", "id": 5, "x": 300, "y": 50},
        {"frame": 7, "touch": "cancelled", "id": 5, "x": 310, "y": 50},
        {"frame": 7, "pointer": "cancel"},
        {"frame": 2, "key": "W", "down": true},
        {"frame": 3, "key": "W", "down": false},
        {"t": 0.05, "pointer": "press", "x": 10, "y": 10},
        {"frame": 5, "call": "Press", "node": "/UI"}
    ])",
                                     "script.json", error);
    ASSERT_TRUE(script) << error;
    script->Attach(scene.GetEngine());
    const auto start = engine::Time::FrameCount();
    ASSERT_EQ(start, 0);
    scene.Step(8);
    const auto& seen = scene.Find<InputWatcher>("/UI")->seen;
    const std::vector<std::string> expected = {
        "1 touch 3 began 100",
        "2 touch 3 stationary 100",
        "2 W down",
        "2 W held",
        "3 touch 3 moved 140",
        "3 press",
        "4 touch 3 ended 140",
        "6 touch 5 began 300",
        "7 touch 5 cancelled 310",
        "7 pointer cancelled",
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(scene.Find<InputWatcher>("/UI")->presses, 1);
}

TEST(InputScript, ABrokenScriptNamesThePlaceAndWhatWasExpected) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"{}", "script.json: expected a JSON array"},
        {"[{\"touch\": \"began\", \"id\": 1, \"x\": 1, \"y\": 1}]", "script.json:/0: expected \"frame\""},
        {"[{\"frame\": 1, \"touch\": \"pressed\", \"id\": 1, \"x\": 1, \"y\": 1}]",
         "script.json:/0/touch: expected"},
        {"[{\"frame\": 1, \"touch\": \"began\", \"id\": 1, \"y\": 1}]",
         "script.json:/0/x: expected a number"},
        {"[{\"frame\": 1}, 5]", "script.json:/0: expected one of"},
        {"[{\"frame\": 2, \"key\": \"W\"}]", "script.json:/0/down: expected true or false"},
        {"[{\"frame\": 0, \"key\": \"W\", \"down\": true}]", "expected \"frame\" (a whole number from 1)"},
        {"[{\"frame\": 1, \"pointer\": \"lost\"}]",
         "script.json:/0/pointer: expected \"press\", \"release\" or \"cancel\""},
        {"[{\"frame\": 1, \"pointer\": \"release\", \"x\": 1}]", "script.json:/0/y: expected a number"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, "script.json", error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(Input, ATouchThatBeginsAndEndsBetweenTwoFramesIsStillSeenToBegin) {
    SceneFixture scene;
    scene.Touch(TouchPhase::Began, 1, {5.0f, 5.0f});
    scene.Touch(TouchPhase::Ended, 1, {5.0f, 5.0f});
    scene.Step(1);
    ASSERT_EQ(Input::Current().TouchCount(), 1);
    EXPECT_EQ(Input::Current().Touches()[0].phase, TouchPhase::Began);
    scene.Step(1);
    ASSERT_EQ(Input::Current().TouchCount(), 1);
    EXPECT_EQ(Input::Current().Touches()[0].phase, TouchPhase::Ended);
    scene.Step(1);
    EXPECT_EQ(Input::Current().TouchCount(), 0);
}
