// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundStats.h"
#include "engine/audio/synth/RecipeParser.h"
#include "engine/audio/synth/Renderer.h"
#include "engine/audio/synth/Sequencer.h"

namespace {
// A recipe that does not parse marks the test failed with the parser's message but gives back an
// empty vector, because gtest's fatal ASSERT macros cannot be used in a function that returns a
// value. The caller runs on, so a test that indexes the samples checks their size first where an
// empty result could mislead.
std::vector<float> RenderText(const std::string& text) {
    std::string error;
    const auto recipe = engine::synth::ParseRecipe(text, "test.json", "test", error);
    EXPECT_TRUE(recipe) << error;
    return recipe ? engine::synth::Render(*recipe) : std::vector<float>{};
}

// Energy of the difference between neighbours relative to the energy of the signal: high for hiss, low
// for rumble. A rough brightness that needs no Fourier transform.
float Brightness(const std::vector<float>& s) {
    double diff = 0.0;
    double total = 0.0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        // Squares are summed in double so that small steps are not lost in a large total. A signal
        // that swings between 1 and -1 scores 4, since each step of 2 squares to 4 against 1 for
        // the sample; a constant one scores 0.
        diff += static_cast<double>(s[i] - s[i - 1]) * (s[i] - s[i - 1]);
        total += static_cast<double>(s[i]) * s[i];
    }
    // Silence, or fewer than two samples, has no energy to divide by and counts as 0.
    return total > 0.0 ? static_cast<float>(diff / total) : 0.0f;
}

// Zero crossings per second: twice the frequency of a clean tone.
float CrossingsPerSecond(const std::vector<float>& s, std::size_t from, std::size_t to) {
    int crossings = 0;
    // Zero counts as positive, so a wave that lands exactly on zero between two signs is counted
    // once, not twice. The loop starts one past "from" because it looks back a sample.
    for (std::size_t i = from + 1; i < to; ++i) crossings += (s[i - 1] < 0.0f) != (s[i] < 0.0f);
    // From 4410 to 39690 is 35280 samples, or 0.8 seconds, in which a 441 Hz tone crosses about
    // 706 times, and 706 / 0.8 is about 882. The range must not be empty and must lie inside the
    // samples.
    return static_cast<float>(crossings) * 44100.0f / static_cast<float>(to - from);
}

const char* kNoiseBurst = R"({"seed": 5, "layers": [{"wave": "noise", "envelope": {"decay": 0.2, "sustain": 0}},
    {"wave": "sine", "freq": [[0, 800], [0.2, 200]], "envelope": {"decay": 0.2, "sustain": 0}}]})";
}  // namespace

TEST(Synth, TheSameRecipeGivesTheSameSamplesAndTheSeedChangesTheNoise) {
    const auto first = RenderText(kNoiseBurst);
    const auto second = RenderText(kNoiseBurst);
    // Two failed renders would both be empty and so compare equal; stopping here keeps the
    // comparison below meaningful. That comparison is exact, with no tolerance for rounding.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    std::string reseeded = kNoiseBurst;
    // The 9 is the length of the text being replaced, quotes, colon, space and digit together, so
    // nothing but the seed differs between the two recipes.
    reseeded.replace(reseeded.find("\"seed\": 5"), 9, "\"seed\": 6");
    EXPECT_NE(RenderText(reseeded), first);
}

TEST(Synth, ScalesToThePeakAskedAndEndsOnSilence) {
    const auto samples = RenderText(R"({"peak": -6, "layers": [{"wave": "saw", "freq": 220, "duration": 0.3,
        "envelope": {"attack": 0.01, "decay": 0.1, "sustain": 0.5, "release": 0.1}}]})");
    const auto stats = engine::Measure(samples, 44100);
    EXPECT_NEAR(stats.peakDb, -6.0f, 0.01f);
    EXPECT_NEAR(stats.seconds, 0.4f, 0.02f);  // gate and release
    // Starting at exactly zero and ending within a ten-thousandth of it keeps the sound from
    // clicking at either end.
    EXPECT_EQ(samples.front(), 0.0f);
    EXPECT_LT(std::fabs(samples.back()), 1e-4f);
    EXPECT_LT(std::fabs(stats.dcOffset), 1e-3f);
}

TEST(Synth, OscillatorsPlayTheirPitchAndSweepsMove) {
    const auto tone = RenderText(R"({"layers": [{"wave": "sine", "freq": 441, "duration": 1.0}]})");
    // At 44100 samples a second, 441 Hz has a period of exactly 100 samples. The window leaves out
    // the first and last tenth of the one-second gate, where the envelope may still be moving. One
    // crossing more or less shifts the result by 1.25, so the tolerance of 4 allows about three.
    EXPECT_NEAR(CrossingsPerSecond(tone, 4410, 39690), 882.0f, 4.0f);
    const auto square = RenderText(R"({"layers": [{"wave": "square", "freq": 441, "duration": 1.0}]})");
    EXPECT_NEAR(CrossingsPerSecond(square, 4410, 39690), 882.0f, 4.0f);
    const auto sweep = RenderText(R"({"layers": [{"wave": "sine", "freq": [[0, 200], [1, 800]], "duration": 1.0}]})");
    // The first and last fifth of the second are compared. If the pitch moves in a straight line
    // they average 260 and 740 Hz, a ratio of about 2.8, which leaves some room above the 2.5
    // asked for.
    EXPECT_LT(CrossingsPerSecond(sweep, 0, 8820), CrossingsPerSecond(sweep, 35280, 44100) / 2.5f);
}

TEST(Synth, FiltersShapeTheSpectrum) {
    // All the recipes here share one seed, so the filters work on the same noise and a difference
    // in brightness comes from the filter alone.
    const auto raw = RenderText(R"({"seed": 2, "layers": [{"wave": "noise", "duration": 0.5}]})");
    const auto low = RenderText(R"({"seed": 2, "layers": [{"wave": "noise", "duration": 0.5,
        "filters": [{"type": "lowpass", "cutoff": 500}]}]})");
    const auto high = RenderText(R"({"seed": 2, "layers": [{"wave": "noise", "duration": 0.5,
        "filters": [{"type": "highpass", "cutoff": 8000}]}]})");
    // Where neighbouring samples are unrelated the brightness is about 2, which would put these
    // bounds near 0.2 for the low-pass and 2.4 for the high-pass.
    EXPECT_LT(Brightness(low), Brightness(raw) * 0.1f);
    EXPECT_GT(Brightness(high), Brightness(raw) * 1.2f);
    // A narrow band-pass on noise rings at its centre.
    const auto band = RenderText(R"({"seed": 2, "layers": [{"wave": "noise", "duration": 0.5,
        "filters": [{"type": "bandpass", "cutoff": 1000, "q": 30}]}]})");
    // A centre of 1000 Hz means 2000 crossings a second, and the tolerance of 300 allows the
    // ringing to be 150 Hz off. The window runs from 0.1 to 0.4 seconds, inside the half-second
    // gate.
    EXPECT_NEAR(CrossingsPerSecond(band, 4410, 17640), 2000.0f, 300.0f);
}

TEST(Synth, EchoRepeatsTheSoundLater) {
    const auto dry = RenderText(R"({"layers": [{"wave": "sine", "freq": 1000, "duration": 0.02}]})");
    const auto wet = RenderText(R"({"layers": [{"wave": "sine", "freq": 1000, "duration": 0.02}],
        "echo": {"delay": 0.25, "feedback": 0.3, "mix": 0.5}})");
    // The dry sound must be over within a tenth of a second, so whatever is heard a quarter of a
    // second in can only be the echo.
    EXPECT_LT(dry.size(), 44100u / 10);
    ASSERT_GT(wet.size(), 44100u / 4 + 441);
    float repeat = 0.0f;
    // The delay of 0.25 seconds is 11025 samples, and 882 samples are the 0.02 seconds that the
    // tone lasts, so the search covers the first repeat.
    for (std::size_t i = 11025; i < 11025 + 882; ++i) repeat = std::max(repeat, std::fabs(wet[i]));
    EXPECT_GT(repeat, 0.2f);
}

TEST(Sequencer, StepsBecomeNotesAtTheTempo) {
    EXPECT_NEAR(engine::synth::NoteFrequency("A4"), 440.0f, 0.01f);
    EXPECT_NEAR(engine::synth::NoteFrequency("C4"), 261.63f, 0.01f);
    EXPECT_NEAR(engine::synth::NoteFrequency("Bb1"), 58.27f, 0.01f);
    EXPECT_NEAR(engine::synth::NoteFrequency("F#3"), 185.0f, 0.01f);
    // A name that is no note gives 0, the same value that an "x" step carries below, so 0 stands
    // for "no pitch given".
    EXPECT_EQ(engine::synth::NoteFrequency("H4"), 0.0f);

    std::string error;
    // At 120 beats a minute with two steps a beat, a step is 0.25 seconds. The pattern has eight
    // steps, since the bar line takes no time, and so lasts 2 seconds; the song plays it twice. A
    // pass gives four notes: C4, the two of the chord and the "x".
    const auto recipe = engine::synth::ParseRecipe(R"({"music": {"tempo": 120, "stepsPerBeat": 2,
        "instruments": {"bell": {"wave": "sine", "freq": 440}},
        "patterns": {"a": {"bell": "C4 - . E4+G4 | x:0.5 . . ."}}, "song": ["a", "a"]}})",
                                                   "music.json", "music", error);
    ASSERT_TRUE(recipe) << error;
    const auto notes = engine::synth::Sequence(recipe->music);
    ASSERT_EQ(notes.size(), 8u);
    EXPECT_FLOAT_EQ(notes[0].start, 0.0f);
    EXPECT_FLOAT_EQ(notes[0].gate, 0.5f);  // held for two quarter-second steps
    EXPECT_FLOAT_EQ(notes[1].start, 0.75f);
    EXPECT_FLOAT_EQ(notes[2].start, 0.75f);  // the chord's second note
    EXPECT_EQ(notes[3].freq, 0.0f);        // "x": the instrument's own pitch
    EXPECT_FLOAT_EQ(notes[3].gain, 0.5f);
    EXPECT_FLOAT_EQ(notes[4].start, 2.0f);  // the second time through
    EXPECT_FLOAT_EQ(engine::synth::SongSeconds(recipe->music), 4.0f);
}

TEST(Synth, ALoopFoldsItsTailOverItsStart) {
    // A long note at the very end rings on past the loop: its tail must come back at the start.
    const auto samples = RenderText(R"({"music": {"tempo": 120, "stepsPerBeat": 1,
        "instruments": {"pad": {"wave": "sine", "freq": 220, "envelope": {"attack": 0.01, "release": 0.8}}},
        "patterns": {"a": {"pad": ". . . C4"}}, "song": ["a"]}, "reverb": {"mix": 0.3}})");
    // Four steps of half a second make exactly 2 seconds. The release and the reverb must not
    // lengthen the loop, or it would drift from the tempo when repeated.
    ASSERT_EQ(samples.size(), 2u * 44100u);
    const auto stats = engine::Measure(samples, 44100);
    EXPECT_LE(stats.loopJump, stats.largestStep);
    float start = 0.0f;
    // The pattern rests until 1.5 seconds, so anything heard in the first tenth of a second is the
    // tail of the C4, whose release of 0.8 seconds runs past the end of the loop.
    for (std::size_t i = 0; i < 4410; ++i) start = std::max(start, std::fabs(samples[i]));
    EXPECT_GT(start, 0.05f);
    EXPECT_LT(std::fabs(stats.dcOffset), 1e-4f);
}

// The members point at string literals, which live as long as the program, so gtest can copy a
// case freely.
struct BadRecipe {
    const char* text;
    const char* place;     // the JSON pointer the error must name
    const char* expected;  // words of what was expected
};

class SynthErrors : public ::testing::TestWithParam<BadRecipe> {};

// An error reads as file, place and expectation, parted by colons. Looking for the place with a
// colon on both sides makes it match whole: "/layers/0/freq" is not found in an error about
// "/layers/0/freq/1".
TEST_P(SynthErrors, NameTheFileThePlaceAndWhatWasExpected) {
    std::string error;
    EXPECT_FALSE(engine::synth::ParseRecipe(GetParam().text, "content/sounds/bad.json", "bad", error));
    EXPECT_NE(error.find("content/sounds/bad.json:"), std::string::npos) << error;
    EXPECT_NE(error.find(std::string(":") + GetParam().place + ":"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

// Places count from 0, so the second point of a sweep is "/freq/1". An unknown key is named by its
// own place, not that of its parent, and a fault of the whole document by "/". Where two
// instruments differ in length, the first sets the number of steps: "a" has two, so "b" with one
// is the wrong one.
INSTANTIATE_TEST_SUITE_P(
    Recipes, SynthErrors,
    ::testing::Values(
        BadRecipe{R"({"layers": [{"wave": "sin"}]})", "/layers/0/wave", "one of \"sine\""},
        BadRecipe{R"({"layers": [{"freq": -3}]})", "/layers/0/freq", "a number from 1"},
        BadRecipe{R"({"layers": [{"freq": [[0, 100], [0.5]]}]})", "/layers/0/freq/1", "[seconds, value]"},
        BadRecipe{R"({"layers": [{"filters": [{"type": "lowpass", "cutoff": 100, "qq": 2}]}]})",
                  "/layers/0/filters/0/qq", "no key \"qq\""},
        BadRecipe{R"({"layers": [{"envelope": {"sustain": 2}}]})", "/layers/0/envelope/sustain", "from 0 to 1"},
        BadRecipe{R"({"layers": [{"scatter": {"count": 0}}]})", "/layers/0/scatter/count", "a whole number"},
        BadRecipe{R"({"layers": []})", "/layers", "a list of layers"},
        BadRecipe{R"({"peak": 3, "layers": [{}]})", "/peak", "from -60 to 0"},
        BadRecipe{R"({})", "/", "either \"layers\""},
        BadRecipe{R"({"music": {"instruments": {"a": {}}, "patterns": {"p": {"b": "x"}}, "song": ["p"]}})",
                  "/music/patterns/p/b", "the name of an instrument"},
        BadRecipe{R"({"music": {"instruments": {"a": {}}, "patterns": {"p": {"a": "C4 Q9"}}, "song": ["p"]}})",
                  "/music/patterns/p/a", "not \"Q9\""},
        BadRecipe{R"({"music": {"instruments": {"a": {}, "b": {}}, "patterns": {"p": {"a": "x x", "b": "x"}},
                  "song": ["p"]}})",
                  "/music/patterns/p/b", "expected 2 steps"},
        BadRecipe{R"({"music": {"instruments": {"a": {}}, "patterns": {"p": {"a": "x"}}, "song": ["q"]}})",
                  "/music/song/0", "the name of a pattern"},
        BadRecipe{R"({"layers": [{}], "loop": true})", "/loop", "only music loops"}));

TEST(Synth, BrokenJsonIsAnErrorNotACrash) {
    std::string error;
    // The text is 12 characters long and stops inside the list, so the parser fails at column 13,
    // just past the end. With no document to point into, the place is "/".
    EXPECT_FALSE(engine::synth::ParseRecipe("{\"layers\": [", "content/sounds/cut.json", "cut", error));
    EXPECT_NE(
        error.find("content/sounds/cut.json:/: expected JSON, found a parse error at line 1, column 13"),
        std::string::npos)
        << error;
}
