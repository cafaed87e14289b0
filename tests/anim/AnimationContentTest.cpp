// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Register.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Paths.h"
#include "tests/anim/HumanoidRig.h"

using testing_support::ClipError;
using testing_support::ControllerError;

// Checks the loading of animation clips and controllers from two sides. The first test walks the
// content directory's anim folder and loads what it finds there by asset name; the parameterized
// test and the last one hand small broken JSON texts to ClipError and ControllerError and look for
// pieces of the returned error. A row of BadContent carries a text, the kind of file it stands for
// and the expected piece, so a new refusal needs a new row and no new test body. Each test
// registers the components before it loads or parses anything.
TEST(AnimationContent, EveryShippedClipAndControllerLoads) {
    app::RegisterAllComponents();
    // Counts the files that matched a suffix, so that an empty folder fails at the end instead of
    // passing with nothing loaded.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(engine::Paths::ContentDir() / "anim")) {
        const std::string file = entry.path().filename().string();
        std::string error;
        if (file.ends_with(".clip.json")) {
            // The asset name leaves out the suffix: ".clip.json" is 10 characters, so
            // humanoid_walk.clip.json is loaded as anim/humanoid_walk.
            const std::string name = "anim/" + file.substr(0, file.size() - 10);
            EXPECT_TRUE(engine::Assets::Get<engine::AnimationClip>(name, error)) << error;
            ++files;
        } else if (file.ends_with(".controller.json")) {
            // ".controller.json" is 16 characters; the number has to follow the suffix tested
            // above.
            const std::string name = "anim/" + file.substr(0, file.size() - 16);
            EXPECT_TRUE(engine::Assets::Get<engine::AnimatorController>(name, error)) << error;
            ++files;
        }
    }
    EXPECT_GT(files, 0);
}

struct BadContent {
    // Also the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    // Picks the parser, and with it the file name the error has to carry: true for a controller,
    // false for a clip.
    bool controller;
    const char* text;
    const char* expected;  // a piece of the error: the JSON pointer and what was wrong
};

// GoogleTest finds this by argument-dependent lookup; without it a failure would show the struct's
// raw bytes.
void PrintTo(const BadContent& c, std::ostream* out) {
    *out << c.name;
}

class BadAnimationContent : public ::testing::TestWithParam<BadContent> {};

TEST_P(BadAnimationContent, IsRefusedWithTheFileThePlaceAndTheExpectation) {
    app::RegisterAllComponents();
    const BadContent& bad = GetParam();
    const std::string error = bad.controller ? ControllerError(bad.text) : ClipError(bad.text);
    // The error has to name the file as well as the place in it, so the two pieces are searched
    // for separately.
    EXPECT_NE(error.find(bad.controller ? "tests/bad.controller.json" : "tests/bad.clip.json"),
              std::string::npos)
        << error;
    EXPECT_NE(error.find(bad.expected), std::string::npos) << error;
}

// The pointer in the expected text counts list entries from 0: in KeysOutOfOrder the second key's
// 0.2 follows 0.5, so the error sits at rotation/1/time. EventPastTheEnd puts an event at 2 in a
// clip of length 1. TransitionThatAlwaysFires has neither a condition nor an exit time.
INSTANTIATE_TEST_SUITE_P(
    Animation, BadAnimationContent,
    ::testing::Values(
        BadContent{"NotJson", false, "{", ":/: expected JSON, found a parse error at line 1, column 2"},
        BadContent{
            "KeysOutOfOrder", false,
            R"({"bones": {"Head": {"rotation": [{"time": 0.5, "value": [0, 0, 0]}, {"time": 0.2, "value": [0, 0, 0]}]}}})",
            "/bones/Head/rotation/1/time: expected a time after the previous key's"},
        BadContent{"RotationNotARotation", false,
                   R"({"bones": {"Head": {"rotation": [{"time": 0, "value": "up"}]}}, "length": 1})",
                   "/bones/Head/rotation/0/value: expected Euler degrees"},
        BadContent{"NoLength", false, R"({"bones": {}})", "expected a length above 0"},
        BadContent{"EventPastTheEnd", false, R"({"length": 1, "events": [{"time": 2, "call": "Step"}]})",
                   "/events/0/time: expected a time within the clip"},
        BadContent{"MisspeltKey", false, R"({"length": 1, "bonez": {}})", "/bonez: unknown key"},
        BadContent{
            "BlendShapeWeightOver100", false,
            R"({"blendShapes": [{"renderer": "Face", "index": 0, "weight": [{"time": 1, "value": 150}]}]})",
            "/blendShapes/0/weight/0/value: expected a weight from 0 to 100"},
        BadContent{
            "BlendShapeWithoutIndex", false,
            R"({"length": 1, "blendShapes": [{"renderer": "Face", "weight": [{"time": 0, "value": 5}]}]})",
            "/blendShapes/0: expected a blend-shape index"},
        BadContent{"BlendShapeNegativeIndex", false,
                   R"({"length": 1, "blendShapes": [{"renderer": "Face", "index": -1, "weight": []}]})",
                   "/blendShapes/0/index: expected a blend-shape index of 0 or more"},
        BadContent{"NoLayers", true, R"({"parameters": []})", "expected a list under \"layers\""},
        BadContent{"UnknownClip", true,
                   R"({"layers": [{"states": [{"name": "A", "clip": "anim/nothing_here"}]}]})",
                   "/layers/0/states/0/clip: expected an animation clip"},
        BadContent{
            "UnknownState", true,
            R"({"parameters": [{"name": "Go", "type": "trigger"}], "layers": [{"states": [{"name": "A"}],
                      "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Go", "mode": "if"}]}]}]})",
            "/layers/0/transitions/0/to: expected the name of a state of this layer, found \"B\""},
        BadContent{
            "WrongModeForAFloat", true,
            R"({"parameters": [{"name": "Speed", "type": "float"}], "layers": [{"states": [{"name": "A"}],
                      "transitions": [{"from": "*", "to": "A", "conditions": [{"parameter": "Speed", "mode": "if"}]}]}]})",
            "/layers/0/transitions/0/conditions/0/mode: expected \"greater\" or \"less\" (a float)"},
        BadContent{"TransitionThatAlwaysFires", true,
                   R"({"layers": [{"states": [{"name": "A"}, {"name": "B"}],
                      "transitions": [{"from": "A", "to": "B"}]}]})",
                   "/layers/0/transitions/0: expected a condition or an exit time"},
        BadContent{"DuplicateState", true, R"({"layers": [{"states": [{"name": "A"}, {"name": "A"}]}]})",
                   "/layers/0/states/1/name: expected a new state name"},
        BadContent{
            "UnknownParameterType", true,
            R"({"parameters": [{"name": "X", "type": "double"}], "layers": [{"states": [{"name": "A"}]}]})",
            "/parameters/0/type: expected \"float\", \"int\", \"bool\" or \"trigger\""}),
    [](const ::testing::TestParamInfo<BadContent>& param) { return std::string(param.param.name); });

// Three unrelated mistakes in one text: an unknown parameter type, a speed that is a string, and a
// default state that is not in the layer. A loader that stopped at the first would fail the later
// checks.
TEST(AnimationContent, EveryProblemOfAFileIsListedAtOnce) {
    app::RegisterAllComponents();
    const std::string error = ControllerError(R"({"parameters": [{"name": "X", "type": "double"}],
        "layers": [{"states": [{"name": "A", "speed": "fast"}], "defaultState": "Z"}]})");
    EXPECT_NE(error.find("/parameters/0/type"), std::string::npos) << error;
    EXPECT_NE(error.find("/layers/0/states/0/speed"), std::string::npos) << error;
    EXPECT_NE(error.find("/layers/0/defaultState"), std::string::npos) << error;
}
