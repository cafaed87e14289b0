// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/GameRun.h"
#include "app/Options.h"

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/runtime/InputScript.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Scene.h"
#include "tests/support/CapturingLog.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDir.h"

using engine::Input;
using engine::InputScript;
using engine::TouchPhase;
using testing_support::SceneFixture;
using testing_support::TempDir;

namespace {
// Writes down what the input state held in each frame.
struct InputWatcher : engine::Component {
    // One line for each observation, led by the frame number, such as "1 touch 3 began 100" or "2
    // W down". The tests compare the whole list, so an extra, missing or reordered line fails
    // them.
    std::vector<std::string> seen;
    // Counts scripted calls apart from the list above, since a call leaves no line in it.
    int presses = 0;
    // Offers Press under its name, which is how a script's "call" event reaches it on the node at
    // /UI. A name not listed here, such as "Jump", is reported as an operation nothing on the node
    // offers.
    static const engine::FieldTable& Fields() {
        // Built on the first call and kept for the life of the program, so the returned reference
        // stays valid.
        static const engine::FieldTable table =
            engine::FieldTable::Of<InputWatcher>().Operation("Press", &InputWatcher::Press).Build();
        return table;
    }
    void Press() { ++presses; }
    // The order of the checks is part of what the tests expect: within a frame the touches come
    // first, then key down, key held, pointer press and pointer cancel. Moving a check changes the
    // expected lists.
    void OnUpdate() override {
        const Input& input = Input::Current();
        const std::string frame = std::to_string(engine::Time::FrameCount());
        for (const engine::Touch& t : input.Touches()) {
            // Indexed by the number of the phase, so the names must stand in the order of the
            // TouchPhase values; a phase added or moved there needs the same change here.
            static const char* kNames[] = {"began", "moved", "stationary", "ended", "cancelled"};
            // Only x is written, cut to a whole number, so the scripts below tell positions apart
            // by whole pixels of x.
            seen.push_back(frame + " touch " + std::to_string(t.id) + " " +
                           kNames[static_cast<int>(t.phase)] + " " +
                           std::to_string(static_cast<int>(t.position.x)));
        }
        // In the frame a key goes down both this and the next check hold, which gives the pair "2
        // W down", "2 W held". In later frames only the second does, until the release.
        if (input.GetKeyDown("W")) seen.push_back(frame + " W down");
        if (input.GetKey("W")) seen.push_back(frame + " W held");
        // Asks about the pointer, not the fingers: the first script's touch that begins in frame 1
        // is expected to give no "press" line.
        if (input.PointerPressedThisFrame()) seen.push_back(frame + " press");
        if (input.PointerCancelledThisFrame()) seen.push_back(frame + " pointer cancelled");
    }
};
}  // namespace

// Plays one event of several kinds through a real scene and compares what a component sees in its
// update. The script is deliberately not in order of time, and one event is timed by "t" instead
// of "frame".
TEST(InputScript, DeliversTouchesKeysPointersAndCallsOnTheirFrames) {
    engine::ComponentRegistry::Add<InputWatcher>("InputWatcher");
    // The node's name makes its path /UI, which the script's call and the lookups below use.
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
    // Stops the test here if the script was refused, as the next line dereferences the result; the
    // parser's own message is printed.
    ASSERT_TRUE(script) << error;
    // Must come before the first step, or the events of frame 1 would have no frame to arrive in.
    script->Attach(scene.GetEngine());
    const auto start = engine::Time::FrameCount();
    // The script's frame numbers are read against this counter. Starting from 0, the first step is
    // frame 1, so "frame": 1 means the first update the watcher gets.
    ASSERT_EQ(start, 0);
    // One frame more than the last event needs: a touch or pointer state that outlived its end in
    // frame 7 would show up as a line for frame 8.
    scene.Step(8);
    const auto& seen = scene.Find<InputWatcher>("/UI")->seen;
    // Frame 2 has no touch event, yet the finger is still down, so it is reported as stationary at
    // its last x, 100. W is released in frame 3 and has no line there. The press timed at 0.05 s
    // lands in frame 3. Frame 5 holds only the call and has no line, which also shows that touch 3
    // is gone after ending in frame 4.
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
    // Exactly one: the call of frame 5 is made once and not repeated in the frames after it.
    EXPECT_EQ(scene.Find<InputWatcher>("/UI")->presses, 1);
}

// Each case is a script with a fault and the start of the message it must give. The message names
// the file, then the place as a JSON pointer, so /0/x is the field x of the first event, then what
// was expected and what was found.
TEST(InputScript, ABrokenScriptNamesTheFileThePlaceAndWhatWasExpected) {
    struct Case {
        std::string text;
        std::string message;  // the start of the error: the place, then what was expected
    };
    // A complete touch without its time, so that a case built on it is wrong only in what it adds
    // or leaves out around it.
    const std::string touch = R"("touch": "began", "id": 1, "x": 1, "y": 1)";
    // Columns count from 1 and point at where reading failed. In the first case column 19 is the
    // closing quote of "down", the token that should have been a comma or a brace; in the second
    // the text is 24 characters long, so column 25 is just past its end. Several numbers would
    // turn into valid ones if narrowed before the range check: 4294967297 is 2^32 + 1 and would
    // become finger 1 in 32 bits. In a place, a key's "/" is written ~1 and its "~" is written ~0,
    // hence a~1b~0.
    const Case cases[] = {
        // Syntax: the line and column of the fault.
        {"[{\"frame\": 1,\n  \"key\": \"W\" \"down\": true}]",
         "script.json:/: expected JSON, found a parse error at line 2, column 19"},
        {"[{\"frame\": 1, \"key\": \"W\"",
         "script.json:/: expected JSON, found a parse error at line 1, column 25"},
        {"[{\"frame\": 1, \"key\": \"\xff\", \"down\": true}]",
         "script.json:/: expected JSON, found a parse error at line 1, column 23"},
        {std::string(200, '['),
         "script.json:/: expected JSON nested at most 64 levels deep, found deeper nesting at line 1, column "
         "65"},
        // The shape of the script and of each event.
        {"{}", "script.json: expected a JSON array of input events, found {}"},
        {"[{\"frame\": 1, " + touch + "}, 5]", "script.json:/1: expected an event object"},
        {"[{\"frame\": 1}]",
         "script.json:/0: expected one of \"touch\", \"pointer\", \"key\", \"call\", \"axis\", \"button\", "
         "\"focus\" or \"set\", found none"},
        {"[{\"frame\": 1, \"key\": \"W\", \"down\": true, \"call\": \"Press\", \"node\": \"/UI\"}]",
         "script.json:/0/call: expected one event kind (\"touch\", \"pointer\", \"key\", \"call\", \"axis\", "
         "\"button\", \"focus\" or \"set\"), found both \"key\" and \"call\""},
        // Keys the event's kind does not have, misspelt or of another kind, named with their place.
        {"[{\"frame\": 1, \"key\": \"W\", \"down\": true, \"kye\": \"S\"}]",
         "script.json:/0/kye: expected one of \"frame\", \"t\", \"key\", \"down\", found \"kye\""},
        {"[{\"frame\": 1, " + touch + ", \"down\": true}]",
         "script.json:/0/down: expected one of \"frame\", \"t\", \"touch\", \"id\", \"x\", \"y\", found "
         "\"down\""},
        {"[{\"frame\": 1, \"kye\": \"W\", \"down\": true}]",
         "script.json:/0/kye: expected one of \"frame\", \"t\", \"touch\", \"id\", \"x\", \"y\", "
         "\"pointer\", \"key\", \"down\", \"call\", \"node\", \"axis\", \"value\", \"button\", \"focus\", "
         "\"set\", \"fields\", found \"kye\""},
        {"[{\"frame\": 1, \"key\": \"W\", \"down\": true, \"a/b~\": 1}]",
         "script.json:/0/a~1b~0: expected one of"},
        // When.
        {"[{" + touch + "}]",
         "script.json:/0: expected \"frame\" (a whole number from 1) or \"t\" (seconds from 0), found "
         "neither"},
        {"[{\"frame\": 1, \"t\": 0.5, " + touch + "}]",
         "script.json:/0/t: expected either \"frame\" or \"t\", found both"},
        {"[{\"frame\": 0, " + touch + "}]",
         "script.json:/0/frame: expected a whole number from 1 to 2147483647, found 0"},
        {"[{\"frame\": -5, " + touch + "}]",
         "script.json:/0/frame: expected a whole number from 1 to 2147483647, found -5"},
        {"[{\"frame\": 2147483648, " + touch + "}]",
         "script.json:/0/frame: expected a whole number from 1 to 2147483647, found 2147483648"},
        {"[{\"frame\": 18446744073709551615, " + touch + "}]",
         "script.json:/0/frame: expected a whole number from 1 to 2147483647, found 18446744073709551615"},
        {"[{\"frame\": 1.5, " + touch + "}]",
         "script.json:/0/frame: expected a whole number from 1 to 2147483647, found 1.5"},
        {"[{\"frame\": \"3\", " + touch + "}]",
         "script.json:/0/frame: expected a whole number from 1 to 2147483647, found \"3\""},
        {"[{\"t\": -0.5, " + touch + "}]",
         "script.json:/0/t: expected a number from 0 to 1000000 (seconds), found -0.5"},
        {"[{\"t\": 1e300, " + touch + "}]",
         "script.json:/0/t: expected a number from 0 to 1000000 (seconds), found 1e+300"},
        // Beyond a double's range: refused while the text is read.
        {"[{\"t\": 1e400, " + touch + "}]",
         "script.json:/: expected a number within the range of a double, found 1e400"},
        // Touches and the pointer: fingers from 0, pixels on a screen.
        {"[{\"frame\": 1, \"touch\": \"pressed\", \"id\": 1, \"x\": 1, \"y\": 1}]",
         "script.json:/0/touch: expected one of \"began\", \"moved\", \"ended\", \"cancelled\", found "
         "\"pressed\""},
        {"[{\"frame\": 1, \"touch\": \"began\", \"id\": -1, \"x\": 1, \"y\": 1}]",
         "script.json:/0/id: expected a whole number from 0 to 2147483647, found -1"},
        {"[{\"frame\": 1, \"touch\": \"began\", \"id\": 4294967297, \"x\": 1, \"y\": 1}]",
         "script.json:/0/id: expected a whole number from 0 to 2147483647, found 4294967297"},
        {"[{\"frame\": 1, \"touch\": \"began\", \"id\": 1, \"y\": 1}]",
         "script.json:/0/x: expected a number from 0 to 16384 (pixels), found nothing"},
        {"[{\"frame\": 1, \"touch\": \"began\", \"id\": 1, \"x\": 1e300, \"y\": 1}]",
         "script.json:/0/x: expected a number from 0 to 16384 (pixels), found 1e+300"},
        {"[{\"frame\": 1, \"touch\": \"began\", \"id\": 1, \"x\": 1, \"y\": -3}]",
         "script.json:/0/y: expected a number from 0 to 16384 (pixels), found -3"},
        {"[{\"frame\": 1, \"pointer\": \"press\", \"x\": 16385, \"y\": 1}]",
         "script.json:/0/x: expected a number from 0 to 16384 (pixels), found 16385"},
        {"[{\"frame\": 1, \"pointer\": \"click\", \"x\": 1, \"y\": 1}]",
         "script.json:/0/pointer: expected one of \"press\", \"release\", \"cancel\", \"move\", \"delta\", "
         "found "
         "\"click\""},
        // A mouse's motion goes either way, but not past the widest screen.
        {"[{\"frame\": 1, \"pointer\": \"delta\", \"x\": -16385, \"y\": 1}]",
         "script.json:/0/x: expected a number from -16384 to 16384 (pixels), found -16385"},
        {"[{\"frame\": 1, \"pointer\": \"move\", \"x\": -1, \"y\": 1}]",
         "script.json:/0/x: expected a number from 0 to 16384 (pixels), found -1"},
        // The gamepad and the window's attention.
        {"[{\"frame\": 1, \"axis\": \"pad\", \"id\": 0, \"value\": 1.5}]",
         "script.json:/0/value: expected a number from -1 to 1 (stick or trigger), found 1.5"},
        {"[{\"frame\": 1, \"axis\": \"pad\", \"id\": 32, \"value\": 1}]",
         "script.json:/0/id: expected a whole number from 0 to 31, found 32"},
        {"[{\"frame\": 1, \"axis\": \"wheel\", \"id\": 0, \"value\": 1}]",
         "script.json:/0/axis: expected \"pad\" (the one gamepad), found \"wheel\""},
        {"[{\"frame\": 1, \"button\": \"pad\", \"id\": 0}]",
         "script.json:/0/down: expected true or false, found nothing"},
        {"[{\"frame\": 1, \"focus\": \"lost\"}]",
         "script.json:/0/focus: expected true (back) or false (lost), found \"lost\""},
        // The player's input record.
        {"[{\"frame\": 1, \"set\": \"TovrinInputs\"}]",
         "script.json:/0/fields: expected an object of field values such as {\"move\": [0, 1]}, found "
         "nothing"},
        {"[{\"frame\": 1, \"set\": \"TovrinInputs\", \"fields\": {}}]",
         "script.json:/0/fields: expected an object of field values"},
        {"[{\"frame\": 1, \"set\": 3, \"fields\": {\"jump\": true}}]",
         "script.json:/0/set: expected a component type such as \"TovrinInputs\" of at most 256 characters, "
         "found 3"},
        // Keys and calls.
        {"[{\"frame\": 2, \"key\": \"W\"}]", "script.json:/0/down: expected true or false, found nothing"},
        {"[{\"frame\": 2, \"key\": \"W\", \"down\": \"yes\"}]",
         "script.json:/0/down: expected true or false, found \"yes\""},
        {"[{\"frame\": 2, \"key\": \"\", \"down\": true}]",
         "script.json:/0/key: expected a key name such as \"W\" or \"Left Shift\" of at most 256 characters, "
         "found \"\""},
        {"[{\"frame\": 2, \"call\": \"Press\"}]",
         "script.json:/0/node: expected a node path such as \"/UI/HideButton\" of at most 1024 characters, "
         "found nothing"},
        {"[{\"frame\": 2, \"call\": \"Press\", \"node\": \"UI\"}]",
         "script.json:/0/node: expected a node path"},
        {"[{\"frame\": 2, \"call\": 5, \"node\": \"/UI\"}]",
         "script.json:/0/call: expected the name of an operation of at most 256 characters, found 5"},
        // The place is the event's own, not the first one's.
        {"[{\"frame\": 1, " + touch + "}, {\"frame\": 2, " + touch +
             "}, {\"frame\": 3, \"touch\": \"began\", \"id\": 1, \"x\": 1, \"y\": 1e39}]",
         "script.json:/2/y: expected a number from 0 to 16384 (pixels), found 1e+39"},
        {"[{\"frame\": 1, \"pointer\": \"lost\"}]",
         "script.json:/0/pointer: expected one of \"press\", \"release\", \"cancel\""},
        {"[{\"frame\": 1, \"pointer\": \"release\", \"x\": 1}]", "script.json:/0/y: expected a number"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message left by the one before cannot satisfy this one.
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, "script.json", error)) << c.text;
        // Compares only as much of the error as the case spells out, so a case may stop early, as
        // "expected a node path" does. A shorter error is compared whole and does not match.
        EXPECT_EQ(error.substr(0, c.message.size()), c.message) << c.text;
    }
}

// Messages quote the offending value or key, which comes from the script and may be of any length.
// Each place where such text can enter a message is tried with a million characters, and the
// message must still begin with the right place.
TEST(InputScript, AnErrorQuotesOnlyTheStartOfAHugeValue) {
    const std::string huge(1'000'000, 'A');
    // Balanced brackets, so this is well-formed JSON that fails for its depth alone, unlike the
    // unclosed brackets in the test above.
    const std::string deep = std::string(1000, '[') + std::string(1000, ']');
    // In the third case the huge text is a key, so it lands in the place itself and not only in
    // the quoted value; both have to be cut.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"[{\"frame\": 1, \"touch\": \"" + huge + "\", \"id\": 1, \"x\": 1, \"y\": 1}]",
         "script.json:/0/touch: "},
        {"[{\"frame\": 1, \"key\": \"" + huge + "\", \"down\": true}]", "script.json:/0/key: "},
        {"[{\"frame\": 1, \"key\": \"W\", \"down\": true, \"" + huge + "\": 1}]", "script.json:/0/AAAA"},
        {"[{\"frame\": 1, \"call\": \"Press\", \"node\": \"/" + huge + "\"}]", "script.json:/0/node: "},
        {"[\"" + huge + "\"]", "script.json:/0: expected an event object"},
        {"[{\"frame\": 1, \"key\": " + deep + ", \"down\": true}]",
         "script.json:/: expected JSON nested at most 64"},
        {"[{\"frame\": 1, \"key\": \"" + huge,
         "script.json:/: expected JSON, found a parse error at line 1, column"},
    };
    for (const auto& [text, start] : cases) {
        std::string error;
        // The script is not added to the failure message as it is above, since that would print a
        // million characters.
        EXPECT_FALSE(InputScript::Parse(text, "script.json", error));
        EXPECT_EQ(error.substr(0, start.size()), start);
        // Bounds the whole message, place and list of expected names included, not just the quoted
        // part.
        EXPECT_LT(error.size(), 600u) << error.substr(0, 600);
    }
}

// Covers loading by path, where the file itself can be at fault before there is any text to parse:
// a folder, a missing file and an empty one.
TEST(InputScript, AScriptThatIsNoReadableFileSaysWhatWasFoundThere) {
    TempDir dir;
    // Opening for writing creates the file with no content, and the temporary stream closes it at
    // the end of the statement, before it is loaded.
    std::ofstream(dir.Path() / "empty.json").flush();
    // The first two messages follow the path directly, as nothing was read. The empty file does
    // reach the parser, so its message has the place ":/" and points just past its zero
    // characters, at column 1.
    const std::vector<std::pair<std::filesystem::path, std::string>> cases = {
        {dir.Path(), ": expected an input script, found something that is not a file"},
        {dir.Path() / "missing.json", ": expected an input script, found no such file"},
        {dir.Path() / "empty.json", ":/: expected JSON, found a parse error at line 1, column 1"},
    };
    for (const auto& [file, message] : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Load(file, error));
        // Here errors begin with the full path as it was given, so the length to compare is that
        // of the path and the message together.
        EXPECT_EQ(error.substr(0, file.string().size() + message.size()), file.string() + message);
    }
}

// Events are fed by frame, whether they were given as "frame" or "t", and those of one frame keep
// the order they have in the script. Both rules can be seen in the result: changing either changes
// the expected list.
TEST(InputScript, EventsWrittenOutOfOrderAreFedOnTheirFramesInTheScriptsOrder) {
    engine::ComponentRegistry::Add<InputWatcher>("InputWatcher");
    SceneFixture scene([](engine::Scene& s) { s.CreateNode("UI").AddComponent<InputWatcher>(); });
    std::string error;
    // Frame 1 holds a timed began and then, by the script's order, a move of the same finger: fed the other
    // way round, the move would find no finger and the touch would begin at 100.
    auto script = InputScript::Parse(R"([
        {"frame": 4, "touch": "ended", "id": 2, "x": 400, "y": 10},
        {"frame": 3, "key": "W", "down": false},
        {"t": 0.001, "touch": "began", "id": 2, "x": 100, "y": 10},
        {"frame": 1, "touch": "moved", "id": 2, "x": 150, "y": 10},
        {"t": 0.03, "key": "W", "down": true},
        {"frame": 2, "touch": "moved", "id": 2, "x": 300, "y": 10},
        {"frame": 3, "key": "W", "down": true},
        {"frame": 3, "touch": "moved", "id": 2, "x": 350, "y": 10}
    ])",
                                     "script.json", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->Size(), 8u);
    script->Attach(scene.GetEngine());
    scene.Step(5);
    // In frame 1 the began at 100 and the move to 150 merge into one touch that begins at 150. In
    // frame 3 W goes up and then down again, which counts as a new press, "3 W down"; the other
    // way round it would end the frame released. Nothing lets W go afterwards, so it is still held
    // in frame 5, which has no events.
    const std::vector<std::string> expected = {
        "1 touch 2 began 150",
        "2 touch 2 moved 300",
        "2 W down",
        "2 W held",
        "3 touch 2 moved 350",
        "3 W down",
        "3 W held",
        "4 touch 2 ended 400",
        "4 W held",
        "5 W held",
    };
    EXPECT_EQ(scene.Find<InputWatcher>("/UI")->seen, expected);
    // All eight events were due by frame 4, so none may be left waiting after five steps.
    EXPECT_EQ(script->Pending(), 0u);
}

// A call whose target is missing can only be noticed while the scene runs, so the script parses
// and the failure is logged in its frame, counted, and reported at the end by CheckRun.
TEST(InputScript, ACallThatFindsNothingIsLoggedWithItsPlaceAndFailsTheRun) {
    engine::ComponentRegistry::Add<InputWatcher>("InputWatcher");
    SceneFixture scene([](engine::Scene& s) { s.CreateNode("UI").AddComponent<InputWatcher>(); });
    std::string error;
    auto script = InputScript::Parse(R"([
        {"frame": 1, "call": "Press", "node": "/UI"},
        {"frame": 2, "call": "Press", "node": "/Nowhere"},
        {"frame": 3, "call": "Jump", "node": "/UI"},
        {"frame": 4, "key": "W", "down": true},
        {"frame": 9, "key": "W", "down": false}
    ])",
                                     "script.json", error);
    ASSERT_TRUE(script) << error;
    script->Attach(scene.GetEngine());
    // Past the key press of frame 4 but short of the release in frame 9, which leaves one event
    // undelivered.
    scene.Step(5);
    EXPECT_EQ(scene.Find<InputWatcher>("/UI")->presses, 1);
    // The place counts events from 0, so /1 is the script's second event. The two failures differ:
    // here the node is missing, below the node exists but has no such operation.
    EXPECT_EQ(scene.Log().Count("script.json:/1 (frame 2): no node at /Nowhere"), 1) << scene.Log().All();
    EXPECT_EQ(scene.Log().Count("script.json:/2 (frame 3): nothing on /UI offers the operation \"Jump\""), 1);
    // The rest of the script still plays.
    EXPECT_EQ(scene.Find<InputWatcher>("/UI")->seen.back(), "5 W held");
    // The events /1 and /2; the call that worked and the event that never came due are not
    // counted.
    EXPECT_EQ(script->FailedCalls(), 2u);
    // Replaces the text in the error variable, which the parse above also used, so the next check
    // reads CheckRun's own message.
    EXPECT_FALSE(script->CheckRun(error));
    EXPECT_EQ(error, "script.json: 2 call(s) of the script found nothing to call");
    // The run stopped before frame 9: said, but no failure of its own.
    EXPECT_EQ(scene.Log().Count("input: the run ended before 1 event(s) of the script were due, the first at "
                                "script.json:/4 (frame 9)"),
              1)
        << scene.Log().All();
}

// Looks for scripts by their shape instead of from a list, so a new one beside the docs or tests
// is checked without a change here.
TEST(InputScript, EveryCommittedScriptLoads) {
    // Scripts are the JSON arrays of events kept beside the docs and tests that play them.
    int scripts = 0;
    for (const char* folder : {"docs", "tests"}) {
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(std::string(GP_SOURCE_DIR) + "/" + folder)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            // With exceptions turned off, text that does not parse gives a discarded value. That
            // is not an array, so the next check passes over the file.
            const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
            // The order matters: the first element may be looked at only once the value is known
            // to be an array that is not empty. An array counts as a script if its first element
            // is an object with a "frame" or a "t"; other JSON files are skipped.
            if (!json.is_array() || json.empty() || !json[0].is_object() ||
                !(json[0].contains("frame") || json[0].contains("t")))
                continue;
            ++scripts;
            std::string error;
            EXPECT_TRUE(InputScript::Load(entry.path(), error)) << error;
        }
    }
    // A floor, so that the test cannot pass by finding nothing to load. Adding scripts needs no
    // change; going below six does.
    EXPECT_GE(scripts, 6);
}

namespace {
// A headless run of the built game's sandbox with a script; the exit code, the log, and the dump if any.
struct ScriptedRun {
    int code = 0;
    std::string log;
    // Whether the run got as far as writing its dump file, which tells a script refused at the
    // start from a run that failed at its end.
    bool dumped = false;
};
// Goes through the same option parsing and RunGame call as a command line would, so the exit code
// and log cover the whole way from file to result. The script, the data folder and the dump share
// one temporary directory.
ScriptedRun RunWithScript(const std::string& script, int frames) {
    TempDir dir;
    const auto file = dir.Path() / "script.json";
    // The temporary stream is closed at the end of the statement, so the whole text is on disk
    // before the game opens it.
    std::ofstream(file) << script;
    const auto dump = dir.Path() / "dump.json";
    std::string error;
    auto options = app::ParseOptions(
        {"--headless", "--scene", "SandboxScene", "--frames", std::to_string(frames), "--data-dir",
         dir.Path().string(), "--input", file.string(), "--dump", dump.string()},
        error);
    EXPECT_TRUE(options) << error;
    // Has to exist before RunGame starts, as the script's errors are logged during that call.
    testing_support::CapturingLog log;
    ScriptedRun run;
    run.code = app::RunGame(*options);
    run.log = log.All();
    // Looked up while the temporary directory is still in scope; the callers get only the answer,
    // not the path.
    run.dumped = std::filesystem::exists(dump);
    return run;
}
}  // namespace

TEST(InputScript, AHugeNumberIsRefusedBeforeItReachesTheGame) {
    // A drag to x = 1e300 would turn the view by infinity: the cat and both cameras would be NaN.
    const ScriptedRun run = RunWithScript(R"([
        {"frame": 1, "touch": "began", "id": 1, "x": 1000, "y": 400},
        {"frame": 2, "touch": "moved", "id": 1, "x": 1e300, "y": 400},
        {"frame": 3, "touch": "ended", "id": 1, "x": 1e300, "y": 400}
    ])",
                                          10);
    EXPECT_EQ(run.code, 1);
    // The third event has the same bad x, but the error names /1, the first event at fault.
    EXPECT_NE(run.log.find("script.json:/1/x: expected a number from 0 to 16384 (pixels), found 1e+300"),
              std::string::npos)
        << run.log;
    // The script was refused before any frame ran, so there is no state to write out.
    EXPECT_FALSE(run.dumped);
}

// The counterpart of the test above: this script is well formed, so the game runs all its frames,
// and the missing node turns the exit code into an error only at the end. Five frames are enough
// for the call in frame 2 to come due.
TEST(InputScript, ARunWhoseScriptedCallFindsNothingExitsWithAnError) {
    const ScriptedRun run =
        RunWithScript(R"([{"frame": 2, "call": "ActWithObject", "node": "/House/NoSuchPot"}])", 5);
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.log.find("script.json:/0 (frame 2): no node at /House/NoSuchPot"), std::string::npos)
        << run.log;
    EXPECT_NE(run.log.find("1 call(s) of the script found nothing to call"), std::string::npos) << run.log;
    // What the run saw is still written.
    EXPECT_TRUE(run.dumped);
}

// Both events arrive before the first step. The input state shows one phase of a finger a frame,
// so the end is held back: the first step reports began, the second ended, and the third no touch
// at all. Without that, code that waits for a touch to begin would miss a quick tap.
TEST(Input, ATouchThatBeginsAndEndsBetweenTwoFramesIsStillSeenToBegin) {
    SceneFixture scene;
    scene.Touch(TouchPhase::Began, 1, {5.0f, 5.0f});
    scene.Touch(TouchPhase::Ended, 1, {5.0f, 5.0f});
    scene.Step(1);
    // Stops the test if there is no touch, since the next line reads the first one.
    ASSERT_EQ(Input::Current().TouchCount(), 1);
    EXPECT_EQ(Input::Current().Touches()[0].phase, TouchPhase::Began);
    scene.Step(1);
    ASSERT_EQ(Input::Current().TouchCount(), 1);
    EXPECT_EQ(Input::Current().Touches()[0].phase, TouchPhase::Ended);
    scene.Step(1);
    EXPECT_EQ(Input::Current().TouchCount(), 0);
}
