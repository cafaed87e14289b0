// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "tests/support/SceneFixture.h"

using engine::Vec3;
using testing_support::SceneFixture;

namespace {
// Plays a short film through a TimelinePlayer on a small stage and checks what its tracks do to
// the scene, then checks how broken timeline text and paths that do not resolve are reported.
// BuildStage creates the nodes that the film names by path. The fixture parses kFilm and binds it
// with SetTimeline; a test then calls Play and moves time on with scene steps of a fixed length.
// The bells of every stage write to this one list, so a test reads it only after its own stage has
// been built.
std::vector<std::string> gRings;  // "Bell@time" for every ring, in order

// A bell that a signal rings; it writes down the player's time of the ring.
class Bell final : public engine::Component {
public:
    void Ring() {
        const auto* film = GetScene().Find("/Film")->GetComponent<engine::TimelinePlayer>();
        // std::to_string writes six decimals, so four characters keep two of them for times below
        // 10: 0.25 becomes "0.250000" and then "0.25".
        gRings.push_back(GetNode().Name() + "@" + std::to_string(film->Time()).substr(0, 4));
    }
    static const engine::FieldTable& Fields() {
        // Signal keys find the operation by this string, so it must match the "call" value in
        // kFilm.
        static const engine::FieldTable table =
            engine::FieldTable::Of<Bell>().Operation("Ring", &Bell::Ring).Build();
        return table;
    }
};

void BuildStage(engine::Scene& s) {
    // BuildStage runs for every scene, but the component type is registered once per process; the
    // static's initialiser takes care of that.
    static const bool registered = [] {
        engine::ComponentRegistry::Add<Bell>("TimelineTestBell");
        return true;
    }();
    (void)registered;
    // The list outlives the scenes, so without this the rings of an earlier test would be counted
    // in the next one.
    gRings.clear();
    engine::Node& stage = s.CreateNode("Stage");
    engine::Node& granny = s.CreateNode("Granny", &stage);
    std::string error;
    // Nothing here sets GoodMood, yet the first checked moment expects it to be true, so the tests
    // depend on the state the Animator starts in with this controller.
    granny.AddComponent<engine::Animator>().controller =
        engine::Assets::Get<engine::AnimatorController>("anim/granny", error);
    s.CreateNode("Cat", &stage);
    s.CreateNode("Rug", &stage);
    engine::Node& ui = s.CreateNode("UI");
    s.CreateNode("Fade", &ui).AddComponent<engine::UiImage>().color = engine::Color(0.1f, 0.05f, 0.0f, 1.0f);
    s.CreateNode("Caption", &ui).AddComponent<engine::UiText>().text = "start";
    // With playOnAwake off, the play count stays at 0 until the timeline starts the voice.
    s.CreateNode("Voice").AddComponent<engine::AudioSource>().playOnAwake = false;
    // These nodes have no parent, so the signal keys reach them as /A, /B and /C.
    for (const char* name : {"A", "B", "C"}) s.CreateNode(name).AddComponent<Bell>();
    engine::Node& shots = s.CreateNode("Shots");
    // Both shots start with the same priority, so the stage itself favours neither and the player
    // has to decide which one is live.
    s.CreateNode("Wide", &shots).AddComponent<engine::VirtualCamera>().priority = 5;
    s.CreateNode("Close", &shots).AddComponent<engine::VirtualCamera>().priority = 5;
    engine::Node& main = s.CreateNode("MainCamera");
    main.SetTag("MainCamera");
    main.AddComponent<engine::Camera>();
    main.AddComponent<engine::CameraBrain>();
    auto& player = s.CreateNode("Film").AddComponent<engine::TimelinePlayer>();
    // Keeps the film still until a test calls Play; one test turns the flag on to check the
    // automatic start.
    player.playOnEnable = false;
}

// Runs the loader on text in memory under an invented file path. Error tests look for that path in
// the message, so changing it here means changing it there.
std::shared_ptr<engine::Timeline> Parse(const std::string& text, std::string& error) {
    engine::AssetSource source{"timelines/test", "content/timelines/test.json", text};
    return engine::Timeline::Load(source, error);
}

// A short film: the rug goes away at 0.5, the caption changes at 1, the granny's mood turns at 0.5 and she
// threatens at 1.5; the cat walks 2 units in 2 s while the fade clears over the first second; the camera cuts
// to the wide shot and blends into the close one at 1; a voice at 1; three bells, listed out of time order.
const char* kFilm = R"({"duration": 2.5, "tracks": [
    {"kind": "signal", "keys": [{"time": 2.0, "node": "/C", "call": "Ring"}]},
    {"kind": "activation", "node": "/Stage/Rug", "keys": [{"time": 0.5, "active": false}]},
    {"kind": "text", "node": "/UI/Caption", "keys": [{"time": 1.0, "text": "the granny comes"}]},
    {"kind": "animation", "node": "/Stage/Granny", "keys": [{"time": 0.5, "bool": "GoodMood", "value": false},
                                                          {"time": 1.5, "trigger": "fistthreat"}]},
    {"kind": "transform", "node": "/Stage/Cat", "keys": [{"time": 0, "position": [0, 0, 0]},
                                                        {"time": 2, "position": [2, 0, 0], "rotation": [0, 90, 0]}]},
    {"kind": "fade", "node": "/UI/Fade", "keys": [{"time": 0, "alpha": 1}, {"time": 1, "alpha": 0}]},
    {"kind": "camera", "node": "/MainCamera", "keys": [{"time": 0, "camera": "/Shots/Wide"},
                                                       {"time": 1, "camera": "/Shots/Close", "blend": 0.5}]},
    {"kind": "audio", "node": "/Voice", "keys": [{"time": 1.0, "clip": "sounds/granny_hmm", "volume": 0.5}]},
    {"kind": "signal", "keys": [{"time": 0.25, "node": "/A", "call": "Ring"}, {"time": 1.25, "node": "/B", "call": "Ring"}]}
]})";

// GoogleTest makes a new fixture object for each test, so each begins with its own stage and with
// the film bound but not playing.
class TimelinePlayerTest : public ::testing::Test {
protected:
    // Frames of 0.25 s land exactly on every key of the film.
    explicit TimelinePlayerTest(float step = 0.25f) : scene(BuildStage, 1, step) {
        std::string error;
        auto film = Parse(kFilm, error);
        // The checks here are EXPECT because GoogleTest's ASSERT macros return from the function,
        // which a constructor does not allow.
        EXPECT_TRUE(film) << error;
        EXPECT_TRUE(Player().SetTimeline(film, error)) << error;
    }
    // This and the helpers below look the node up on every call and dereference the result
    // directly, so the path must name something BuildStage made.
    engine::TimelinePlayer& Player() { return *scene.Find<engine::TimelinePlayer>("/Film"); }
    engine::Node& Node(const char* path) { return *scene.Find(path); }
    float CatX() { return Node("/Stage/Cat").GetTransform().LocalPosition().x; }
    float FadeAlpha() { return scene.Find<engine::UiImage>("/UI/Fade")->color.a; }
    // The player picks a shot by raising one virtual camera's priority and lowering the other's,
    // so this number tells which shot is live.
    int Priority(const char* path) { return scene.Find<engine::VirtualCamera>(path)->priority; }
    int Voices() { return scene.Find<engine::AudioSource>("/Voice")->PlayCount(); }

    // Initialised before the constructor's body runs, which needs the finished stage to find the
    // player.
    SceneFixture scene;
};

class TimelineLongFrames : public TimelinePlayerTest {
protected:
    // One-second frames make a single step cross several keys: the first covers those at 0.25, 0.5
    // and 1.0.
    TimelineLongFrames() : TimelinePlayerTest(1.0f) {}
};
}  // namespace

TEST_F(TimelinePlayerTest, TracksActAtTheirTimes) {
    EXPECT_FLOAT_EQ(Player().Duration(), 2.5f);
    Player().Play();
    // Keys at time 0 act at once: the cut to the wide shot, the first samples.
    EXPECT_EQ(Priority("/Shots/Wide"), engine::TimelinePlayer::kLivePriority);
    // No frame has run yet, so Play itself must apply the keys at time 0.
    EXPECT_EQ(Priority("/Shots/Close"), engine::TimelinePlayer::kRestingPriority);
    EXPECT_FLOAT_EQ(FadeAlpha(), 1.0f);

    struct Moment {
        float time;
        bool rugActive;
        const char* caption;
        bool goodMood;
        float catX;
        float fade;
        const char* camera;
        int voices;
        std::size_t rings;
    };
    // Each row is the state after the frame that lands on its time, with a key at exactly that
    // time already applied. The cat covers 2 units in 2 s, so its x equals the time; the fade is 1
    // minus the time until it reaches 0 at 1 s. At 0.75 that gives 0.75 and 0.25. Voices and rings
    // are running totals.
    const Moment moments[] = {
        {0.25f, true, "start", true, 0.25f, 0.75f, "/Shots/Wide", 0, 1},
        {0.5f, false, "start", false, 0.5f, 0.5f, "/Shots/Wide", 0, 1},
        {0.75f, false, "start", false, 0.75f, 0.25f, "/Shots/Wide", 0, 1},
        {1.0f, false, "the granny comes", false, 1.0f, 0.0f, "/Shots/Close", 1, 1},
        {1.5f, false, "the granny comes", false, 1.5f, 0.0f, "/Shots/Close", 1, 2},
        {2.0f, false, "the granny comes", false, 2.0f, 0.0f, "/Shots/Close", 1, 3},
    };
    float now = 0.0f;
    for (const Moment& m : moments) {
        // Steps as many frames as the gap to the next row needs, two from 1.0 to 1.5. The small
        // margin keeps a rounding error in the sum from adding a frame.
        while (now < m.time - 1e-4f) {
            scene.Step();
            now += 0.25f;
        }
        SCOPED_TRACE(m.time);
        EXPECT_FLOAT_EQ(Player().Time(), m.time);
        EXPECT_EQ(Node("/Stage/Rug").IsActiveSelf(), m.rugActive);
        EXPECT_EQ(scene.Find<engine::UiText>("/UI/Caption")->text, m.caption);
        EXPECT_EQ(scene.Find<engine::Animator>("/Stage/Granny")->GetBool("GoodMood"), m.goodMood);
        EXPECT_NEAR(CatX(), m.catX, 1e-4f);
        EXPECT_NEAR(FadeAlpha(), m.fade, 1e-4f);
        EXPECT_EQ(Priority(m.camera), engine::TimelinePlayer::kLivePriority);
        EXPECT_EQ(Voices(), m.voices);
        EXPECT_EQ(gRings.size(), m.rings);
    }
    // The blend time of the close shot's key ends up on the brain as its default blend.
    EXPECT_FLOAT_EQ(scene.Find<engine::CameraBrain>("/MainCamera")->defaultBlend, 0.5f);
    // C comes last although its track is the first in the file.
    EXPECT_EQ(gRings, (std::vector<std::string>{"A@0.25", "B@1.25", "C@2.00"}));
    EXPECT_TRUE(Player().IsPlaying());
    // Two frames go from 2.0 to the duration of 2.5, where the player stops by itself.
    scene.Step(2);
    EXPECT_FLOAT_EQ(Player().Time(), 2.5f);
    EXPECT_FALSE(Player().IsPlaying());
    // The end holds: nothing fires again.
    scene.Step(4);
    EXPECT_EQ(gRings.size(), 3u);
    EXPECT_EQ(Voices(), 1);
}

TEST_F(TimelineLongFrames, AFrameThatStepsOverSeveralKeysFiresThemInTimeOrder) {
    Player().Play();
    scene.Step();  // 0 to 1: the bell at 0.25, the rug and the mood at 0.5, caption, cut and voice at 1
    // The player's time is already at the end of the frame when the key fires, hence 1.00 and not
    // 0.25.
    EXPECT_EQ(gRings, (std::vector<std::string>{"A@1.00"}));
    EXPECT_FALSE(Node("/Stage/Rug").IsActiveSelf());
    EXPECT_EQ(scene.Find<engine::UiText>("/UI/Caption")->text, "the granny comes");
    EXPECT_EQ(Voices(), 1);
    scene.Step();  // 1 to 2: the bells at 1.25 and 2.0 (listed after it), in time order
    // Both bells note the same time, so only their places in the list show the order. C's track
    // stands before B's in the file, which means keys are ordered by time across tracks.
    EXPECT_EQ(gRings, (std::vector<std::string>{"A@1.00", "B@2.00", "C@2.00"}));
    EXPECT_NEAR(CatX(), 2.0f, 1e-4f);
}

TEST_F(TimelinePlayerTest, SkipToTheEndFiresWhatIsLeftInOrderWithoutItsSounds) {
    Player().Play();
    scene.Step(2);  // to 0.5
    ASSERT_EQ(gRings.size(), 1u);
    // Takes effect within the call, without a frame. The clock is at the end before the remaining
    // bells ring, so both note 2.50.
    Player().SkipToEnd();
    EXPECT_FALSE(Player().IsPlaying());
    EXPECT_FLOAT_EQ(Player().Time(), 2.5f);
    EXPECT_EQ(gRings, (std::vector<std::string>{"A@0.25", "B@2.50", "C@2.50"}));
    EXPECT_EQ(scene.Find<engine::UiText>("/UI/Caption")->text, "the granny comes");
    EXPECT_EQ(Priority("/Shots/Close"), engine::TimelinePlayer::kLivePriority);
    EXPECT_NEAR(CatX(), 2.0f, 1e-4f);
    EXPECT_NEAR(FadeAlpha(), 0.0f, 1e-4f);
    // The voice's key at 1.0 was passed by the skip, but its sound must not start.
    EXPECT_EQ(Voices(), 0);
    // Nothing fires twice, neither on a second skip nor in later frames.
    Player().SkipToEnd();
    scene.Step(3);
    EXPECT_EQ(gRings.size(), 3u);
}

TEST_F(TimelinePlayerTest, StopHoldsAndPlayStartsAgainFromTheTop) {
    Player().Play();
    scene.Step(3);  // to 0.75
    Player().Stop();
    // Had the player kept running, these frames would take it to 1.75, past the bell at 1.25.
    scene.Step(4);
    EXPECT_FLOAT_EQ(Player().Time(), 0.75f);
    EXPECT_EQ(gRings.size(), 1u);
    // The key at 0.5 has switched the rug off. Switching it on by hand lets the last check show
    // that the key acts again in the second run.
    Node("/Stage/Rug").SetActive(true);
    Player().Play();
    EXPECT_FLOAT_EQ(Player().Time(), 0.0f);
    // Play rewinds and samples the tracks at once, so the cat is back at its start before any
    // frame runs.
    EXPECT_NEAR(CatX(), 0.0f, 1e-4f);
    scene.Step(2);
    // The list is not cleared between runs: one ring from the first and one from the second.
    EXPECT_EQ(gRings.size(), 2u);
    EXPECT_FALSE(Node("/Stage/Rug").IsActiveSelf());
}

TEST_F(TimelinePlayerTest, PlaysWheneverItBecomesLive) {
    Player().playOnEnable = true;
    // The player was already live when the flag was set, so the node goes off and on again to give
    // it a new moment of becoming live.
    Node("/Film").SetActive(false);
    Node("/Film").SetActive(true);
    EXPECT_TRUE(Player().IsPlaying());
    scene.Step(1);
    EXPECT_EQ(gRings, (std::vector<std::string>{"A@0.25"}));
}

TEST(TimelineFile, ABrokenFileIsNamedWithItsPlaceAndWhatWasExpected) {
    struct Case {
        const char* text;
        const char* place;
        const char* expected;
    };
    // Each text breaks one rule. The place is a path into the JSON with indexes from 0, so
    // /tracks/0/keys/1/time is the time of the first track's second key. The last text is not
    // valid JSON and has no such path, so its place is the line of the stray comma.
    const Case cases[] = {
        {R"({"tracks": [{"kind": "activation", "node": "/A", "keys": [{"time": 1, "active": true},
            {"time": 0.5, "active": false}]}]})",
         ":/tracks/0/keys/1/time:", "not before the previous key"},
        {R"({"tracks": [{"kind": "sparkle", "node": "/A", "keys": []}]})",
         ":/tracks/0/kind:", "one of \"activation\""},
        {R"({"tracks": [{"kind": "fade", "node": "/A", "keys": [{"time": 0, "alpha": 3}]}]})",
         ":/tracks/0/keys/0/alpha:", "an alpha from 0 to 1"},
        {R"({"tracks": [{"kind": "signal", "keys": [{"time": 0, "node": "/A"}]}]})",
         ":/tracks/0/keys/0:", "\"call\""},
        {R"({"tracks": [{"kind": "audio", "node": "/A", "keys": [{"time": 0, "clip": "sounds/nope"}]}]})",
         ":/tracks/0/keys/0/clip:", "a sound recipe"},
        {R"({"duration": 1, "tracks": [{"kind": "text", "node": "/A", "keys": [{"time": 2, "text": "x"}]}]})",
         ":/duration:", "covers every key"},
        {R"({"tracks": [{"kind": "transform", "node": "/A", "keys": [{"time": 0, "positon": [0, 0, 0]}]}]})",
         ":/tracks/0/keys/0", "positon"},
        {"{\"tracks\": [\n  {\"kind\": \"text\",,}]}", "line 2", "expected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new string for each case, so a message left by the previous one cannot satisfy the
        // checks.
        std::string error;
        EXPECT_FALSE(Parse(c.text, error));
        EXPECT_NE(error.find("content/timelines/test.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.place), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(TimelineFile, PathsTheSceneLacksAreErrorsOfTheTimelinesPlaces) {
    SceneFixture scene(BuildStage);
    std::string error;
    auto film = Parse(R"({"tracks": [
        {"kind": "activation", "node": "/Stage/Dog", "keys": [{"time": 0, "active": true}]},
        {"kind": "animation", "node": "/Stage/Cat", "keys": [{"time": 0, "trigger": "walk"}]},
        {"kind": "camera", "node": "/MainCamera", "keys": [{"time": 0, "camera": "/Stage/Rug"}]},
        {"kind": "signal", "keys": [{"time": 0, "node": "/A", "call": "Chime"}]}]})",
                      error);
    // The film is well formed, so parsing succeeds; its paths are checked against a scene only
    // when SetTimeline binds it.
    ASSERT_TRUE(film) << error;
    auto& player = *scene.Find<engine::TimelinePlayer>("/Film");
    EXPECT_FALSE(player.SetTimeline(film, error));
    // One failed bind reports all four problems in a single string: a node that does not exist, a
    // cat without an Animator, a rug without a VirtualCamera, and a bell that offers Ring but not
    // Chime.
    for (const char* part : {"content/timelines/test.json:/tracks/0/node: expected a node path",
                             "/tracks/1/node: expected a node with an Animator",
                             "/tracks/2/keys/0/camera: expected the path of a node with a VirtualCamera",
                             "/tracks/3/keys/0/call: expected an operation"}) {
        EXPECT_NE(error.find(part), std::string::npos) << part << "\n" << error;
    }
    // A timeline that does not bind leaves the player with nothing to play.
    player.Play();
    EXPECT_FALSE(player.IsPlaying());
}
