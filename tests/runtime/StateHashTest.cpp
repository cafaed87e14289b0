// SPDX-License-Identifier: MIT
// The state hash tells two runs apart by the last bit of any piece of their state, the hash file names where
// two runs first differ, and the input recorder writes what the player's input record was given directly, so
// that the recording played back gives the game the same input.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/HashLog.h"
#include "engine/runtime/InputRecorder.h"
#include "engine/runtime/InputScript.h"
#include "engine/runtime/StateHash.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Scene.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDir.h"

using testing_support::SceneFixture;
using testing_support::TempDir;

namespace {
// A piece of game state: a value and a flag, as run-time state of the field table.
struct Gauge : engine::Component {
    float value = 0.0f;
    bool lit = false;
    // The table is built once, on the first call. The order of the State calls is the order in
    // which the pieces are listed, so swapping them would break the listing test below.
    static const engine::FieldTable& Fields() {
        static const engine::FieldTable table =
            engine::FieldTable::Of<Gauge>().State("value", &Gauge::value).State("lit", &Gauge::lit).Build();
        return table;
    }
};

void BuildTwoGauges(engine::Scene& scene) {
    scene.CreateNode("A").AddComponent<Gauge>();
    scene.CreateNode("B").AddComponent<Gauge>();
}
// Dereferences without a check, so the path must name a node that exists and carries a Gauge.
Gauge& GaugeAt(engine::Scene& scene, const char* path) {
    return *scene.Find(path)->GetComponent<Gauge>();
}
}  // namespace

// Each row hashes a fresh scene, makes one change and hashes the same scene again. No frame is
// stepped in between, so a different hash can only come from the change.
TEST(StateHash, AnyPieceOfTheStateChangesItDownToTheLastBit) {
    engine::ComponentRegistry::Add<Gauge>("Gauge");
    struct Case {
        const char* what;
        std::function<void(engine::Scene&)> change;
        // The rows with false guard the other direction: a hash that differed on every call would
        // pass all the rows with true.
        bool differs;
    };
    const Case cases[] = {
        {"a position by one bit",
         [](engine::Scene& s) {
             engine::Transform& t = s.Find("/A")->GetTransform();
             // The next float above 0.5 is about 0.50000006, one step in the last bit away from
             // the position the loop gives A first.
             t.SetLocalPosition({std::nextafter(0.5f, 1.0f), 0.0f, 0.0f});
         },
         true},
        {"a rotation",
         [](engine::Scene& s) {
             s.Find("/B")->GetTransform().SetLocalRotation(engine::EulerDegrees(0, 1, 0));
         },
         true},
        {"a field of run-time state", [](engine::Scene& s) { GaugeAt(s, "/B").value = 1e-30f; }, true},
        {"a flag of run-time state", [](engine::Scene& s) { GaugeAt(s, "/A").lit = true; }, true},
        {"a component switched off", [](engine::Scene& s) { GaugeAt(s, "/A").SetEnabled(false); }, true},
        {"a node switched off", [](engine::Scene& s) { s.Find("/B")->SetActive(false); }, true},
        {"a draw from the random sequence", [](engine::Scene&) { engine::Random::Value(); }, true},
        // The same position written as -0 is the same position.
        {"a zero written as -0",
         [](engine::Scene& s) {
             // The x of 0.5 must match the position set in the loop, so that the sign of the zero
             // in y is the one thing that changes. The two zeros compare equal but have different
             // bits, so hashing the raw bits would fail this row.
             s.Find("/A")->GetTransform().SetLocalPosition({0.5f, -0.0f, 0.0f});
         },
         false},
        {"nothing", [](engine::Scene&) {}, false},
    };
    for (const Case& c : cases) {
        SceneFixture fixture(BuildTwoGauges);
        fixture.GetScene().Find("/A")->GetTransform().SetLocalPosition({0.5f, 0.0f, 0.0f});
        // Taken anew for each row, since the random sequence is drawn through a static call and
        // does not belong to the fixture's scene. The row that draws from it touches no node, so
        // the hash has to cover more than the scene's objects.
        const std::uint64_t before = engine::state_hash::Of(fixture.GetScene());
        c.change(fixture.GetScene());
        EXPECT_EQ(engine::state_hash::Of(fixture.GetScene()) != before, c.differs) << c.what;
    }
}

// Names must stay unique when nodes share a path or a node has two components of one type: the
// first keeps the plain name and the second gets "#2".
TEST(StateHash, ThePiecesAreNamedByNodePathAndFieldInListingOrder) {
    engine::ComponentRegistry::Add<Gauge>("Gauge");
    SceneFixture fixture([](engine::Scene& scene) {
        engine::Node& a = scene.CreateNode("A");
        a.AddComponent<Gauge>();
        a.AddComponent<Gauge>();
        // Twins: two nodes of one path.
        scene.CreateNode("B");
        scene.CreateNode("B");
    });
    std::vector<std::string> names;
    for (const auto& item : engine::state_hash::Items(fixture.GetScene()))
        names.push_back(item.node + " " + item.field);
    // Nodes come in the order they were created, each with its transform first, then its
    // components as they were added. A component lists `enabled` before the fields of its table,
    // although Gauge does not declare it there. The engine's own piece comes last.
    const std::vector<std::string> expected = {
        "/A transform",       "/A Gauge.enabled",          "/A Gauge.value", "/A Gauge.lit",
        "/A Gauge#2.enabled", "/A Gauge#2.value",          "/A Gauge#2.lit", "/B transform",
        "/B#2 transform",     "(engine) clock and random",
    };
    EXPECT_EQ(names, expected);
}

namespace {
// Runs the two-gauge scene for `frames`, calling `change` at the end of each frame, and writes its hash file.
engine::HashLog RunAndHash(const std::filesystem::path& file, int frames,
                           std::function<void(engine::Scene&, int)> change) {
    SceneFixture fixture(BuildTwoGauges);
    // The tests below show what the two numbers do: 40 frames give 40 ticks, one for each frame,
    // and the single pieces are listed at every tenth tick, such as 20 and 30.
    engine::HashLogWriter writer(file, 1, 10);
    std::string error;
    EXPECT_TRUE(writer.Open(error)) << error;
    // The change comes before the writer, so what is altered at frame 17 is already in the hash of
    // tick 17; the other way round it would show up at tick 18. The hook holds references to the
    // locals here, so they must outlive the steps.
    fixture.GetEngine().SetFrameEndHook([&](std::int64_t frame) {
        change(fixture.GetScene(), static_cast<int>(frame));
        writer.OnFrameEnd(fixture.GetScene(), frame);
    });
    fixture.Step(frames);
    EXPECT_TRUE(writer.Finish(error)) << error;
    auto log = engine::HashLog::Read(file, error);
    EXPECT_TRUE(log) << error;
    // A file that cannot be read has already failed the expectation above; the empty log lets the
    // caller go on without dereferencing nothing.
    return log ? *log : engine::HashLog{};
}
}  // namespace

TEST(HashLog, NamesTheFirstDifferingTickNodeAndField) {
    engine::ComponentRegistry::Add<Gauge>("Gauge");
    TempDir dir;
    // A's value is a new one at every frame, so the ticks being compared are not all the same
    // state.
    const auto steady = [](engine::Scene& s, int frame) {
        GaugeAt(s, "/A").value = static_cast<float>(frame);
    };
    const engine::HashLog golden = RunAndHash(dir.Path() / "golden", 40, steady);
    EXPECT_EQ(golden.ticks.size(), 40u);
    struct Case {
        const char* what;
        int frames;
        std::function<void(engine::Scene&, int)> change;
        // Matched against the start of the reported text, since the name of the piece may follow
        // it.
        std::string message;  // empty: no difference
    };
    const Case cases[] = {
        {"the same run", 40, steady, ""},
        {"B's value from frame 17 on", 40,
         [&](engine::Scene& s, int frame) {
             steady(s, frame);
             // The hashes part at tick 17, but the pieces are next listed at tick 20, so that is
             // where the field can be named. B's value is still 1 by then.
             if (frame >= 17) GaugeAt(s, "/B").value = 1.0f;
         },
         "the state first differs at tick 17"},
        {"A's flag at frame 23", 40,
         [&](engine::Scene& s, int frame) {
             steady(s, frame);
             // Set once and never cleared, so the flag is still lit at tick 30, the first listing
             // after the difference at tick 23.
             if (frame == 23) GaugeAt(s, "/A").lit = true;
         },
         "the state first differs at tick 23"},
        {"a run that ends early", 25, steady, "the state first differs at tick 26 (the run ended before it)"},
    };
    // Runs parallel to `cases` by index, so a row added or moved there needs the same here. The
    // last entry is empty because the short run has no tick 26 whose pieces could be compared.
    const std::string named[] = {"", "; at tick 20 the first differing piece is node /B, field Gauge.value",
                                 "; at tick 30 the first differing piece is node /A, field Gauge.lit", ""};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const engine::HashLog run = RunAndHash(dir.Path() / ("run" + std::to_string(i)), c.frames, c.change);
        const auto difference = engine::FirstDifference(golden, run);
        if (c.message.empty()) {
            // The streamed text is evaluated only when the expectation fails, which is exactly
            // when there is a difference to dereference.
            EXPECT_FALSE(difference) << c.what << ": " << *difference;
            continue;
        }
        ASSERT_TRUE(difference) << c.what;
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(difference->rfind(c.message, 0), 0u) << c.what << ": " << *difference;
        if (!named[i].empty()) {
            EXPECT_NE(difference->find(named[i]), std::string::npos) << c.what << ": " << *difference;
        }
    }
}

TEST(HashLog, ABrokenFileNamesTheLineAndWhatWasExpected) {
    TempDir dir;
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"tick 1 123\n", "h:1: expected \"tick N HASH\""},
        {"tick 1 0000000000000001\nitems 0\n", "h:2: expected \"items N\" with N a frame"},
        {"items 1\nn 0 0\tGauge.value\n", "h:2: expected \"n NUMBER PATH-NUMBER<TAB>FIELD\""},
        {"items 1\np 0\t/A\nn 0 0\tGauge.value\n= 1 00000001\n", "h:4: expected the number of a named piece"},
        {"items 1\np 0\t/A\nn 0 0\tGauge.value\n= 0 1\n",
         "h:4: expected \"= NUMBER HASH\" with 8 hexadecimal digits"},
        {"hello\n", "h:1: expected a \"tick\", \"items\", \"p\", \"n\", \"=\" or \"-\" line"},
    };
    for (const Case& c : cases) {
        // Every row writes the same file; opening it for output truncates what the row before
        // left.
        const auto file = dir.Path() / "h";
        std::ofstream(file) << c.text;
        std::string error;
        EXPECT_FALSE(engine::HashLog::Read(file, error)) << c.text;
        // Cutting the last character, the "h" of the file name, leaves the folder with its
        // separator, and the message supplies the "h" again: "/tmp/d/h" becomes "/tmp/d/" and then
        // "/tmp/d/h:1: ...".
        EXPECT_EQ(error.rfind(file.string().substr(0, file.string().size() - 1) + c.message, 0), 0u) << error;
    }
}

namespace {
// The player's input record as the game uses it: controls may write it, whoever looks reads it in the
// update, and the look step clears it after every frame, as the touch look does.
struct LookRecord : engine::Component {
    float value = 0.0f;
    // Points to a vector the test owns and must be set before the first update, which writes
    // through it unchecked. It is not in the field table, so it is no part of the component's
    // listed state.
    std::vector<float>* seen = nullptr;
    static const engine::FieldTable& Fields() {
        static const engine::FieldTable table =
            engine::FieldTable::Of<LookRecord>().State("value", &LookRecord::value).Build();
        return table;
    }
    void OnUpdate() override { seen->push_back(value); }
    // Runs after OnUpdate in the same frame, so a value is seen once and a driver that holds it
    // has to write it again each frame.
    void OnLateUpdate() override { value = 0.0f; }
};
}  // namespace

// The first half drives the record by hand while recording; the second plays the file into a new
// scene that has no driver, so there the values can come only from the script.
TEST(InputRecorder, WhatIsWrittenIntoTheRecordPlaysBackFrameByFrame) {
    engine::ComponentRegistry::Add<LookRecord>("LookRecord");
    TempDir dir;
    const auto file = dir.Path() / "record.json";
    std::vector<float> recorded;
    {
        SceneFixture fixture(
            [&](engine::Scene& s) { s.CreateNode("Cat").AddComponent<LookRecord>().seen = &recorded; });
        engine::InputRecorder recorder(file, "LookRecord", {"value"});
        std::string error;
        ASSERT_TRUE(recorder.Open(error)) << error;
        recorder.Attach(fixture.GetEngine());
        // A driver holds the same value for frames 5 to 8 (the look step clears it after each), then 9 once.
        fixture.GetEngine().AddStepHook(engine::FrameStep::Time, [&] {
            recorder.BeforeDirectWrites(fixture.GetScene());
            const std::int64_t frame = engine::Time::FrameCount();
            auto* record = fixture.GetScene().Find("/Cat")->GetComponent<LookRecord>();
            if (frame >= 5 && frame <= 8) record->value = 2.5f;
            if (frame == 9) record->value = -1.0f;
            recorder.AfterDirectWrites(fixture.GetScene());
        });
        fixture.Step(12);
        ASSERT_TRUE(recorder.Finish(error)) << error;
    }
    // Entry i is frame i + 1, as the frame count is 1 in the first step: frames 5 to 8 fill
    // entries 4 to 7. The zeros at the end show that the single -1 was not carried on.
    const std::vector<float> expected = {0, 0, 0, 0, 2.5f, 2.5f, 2.5f, 2.5f, -1.0f, 0, 0, 0};
    EXPECT_EQ(recorded, expected);

    std::vector<float> replayed;
    SceneFixture fixture(
        [&](engine::Scene& s) { s.CreateNode("Cat").AddComponent<LookRecord>().seen = &replayed; });
    std::string error;
    auto script = engine::InputScript::Load(file, error);
    ASSERT_TRUE(script) << error;
    script->Attach(fixture.GetEngine());
    fixture.Step(12);
    // Exact float equality is meant: a value rounded on its way through the file would already be
    // different input.
    EXPECT_EQ(replayed, recorded);
    EXPECT_TRUE(script->CheckRun(error)) << error;
}
