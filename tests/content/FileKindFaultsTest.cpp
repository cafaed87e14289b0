// SPDX-License-Identifier: MIT
// Every kind of file the game reads, each broken in the ways a damaged or hostile file is: too deeply nested,
// a number no float (or no double) holds, cut short, a value of the wrong type, bytes that are not UTF-8 and
// a string of 50 MB. Each must fail with its file and place, in a message of bounded length, and nothing may
// crash; a damaged settings file is set aside, and the game goes on with the defaults.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Warmup.h"
#include "engine/audio/SoundClip.h"
#include "engine/content/ContentCheck.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "engine/runtime/InputScript.h"
#include "engine/scene/Assets.h"
#include "tests/content/ContentTestSupport.h"
#include "tests/support/CapturingLog.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {
// How long one error line may be, however large the bad value; the folder's own path comes on top.
constexpr std::size_t kMaxLine = 400;

enum class Reader { Content, Script, Settings };

struct Row {
    std::string name;      // "Model_DeepNesting"
    Reader reader;         // who reads the file
    std::string file;      // where, under the folder the reader looks in
    std::string text;      // the broken file
    std::string place;     // "/parts/0/radius", or "/" for the whole file
    std::string expected;  // what the error says after the place ("line 2, column 71", "expected ...")
};

// Rows are named in test output by their name alone (not their 50 MB of bytes).
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

const std::string& Huge() {
    static const std::string text(50u << 20, 'x');
    return text;
}

// A settings file as the store writes it, with `values` as its values text and the checksum of `checked`.
std::uint32_t Crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}
std::string Settings(const std::string& values, const std::string& checked) {
    return R"({"format": "gingerpaw-prefs", "version": 1, "values": )" + values + R"(, "crc32": )" +
           std::to_string(Crc32(checked)) + "}";
}

// A fault of one kind of file: the text, and where and what the error says.
struct Fault {
    std::string text;
    std::string place;     // the JSON pointer after the file name ("" for settings)
    std::string expected;  // what the message says
};

struct Kind {
    const char* name;
    Reader reader;
    const char* file;
    // Where a value gets quoted in an error when it is of the wrong type: the deep nesting goes there, on a
    // line of its own (the nesting used to overflow the stack as the error quoted it).
    std::string deepBefore, deepAfter;
    Fault number;     // a number no float holds (or no 32-bit whole number)
    Fault wrongType;  // a value of the wrong type
    Fault huge;       // a 50 MB string (or key) where it gets quoted
};

std::vector<Kind> Kinds() {
    const std::string& h = Huge();
    const std::string x = "xxxx";  // the start of the huge string, as the message quotes it
    return {
        {.name = "Scene",
         .reader = Reader::Content,
         .file = "scenes/bad.json",
         .deepBefore = R"({"nodes": [{"name": "A", "active": )",
         .deepAfter = "}]}",
         .number = {R"({"nodes": [{"name": "A", "transform": {"scale": 1e300}}]})",
                    "/nodes/0/transform/scale",
                    "expected a number within the range of a float, found 1e+300"},
         .wrongType = {R"({"nodes": [{"name": "A", "active": "yes"}]})", "/nodes/0/active",
                       "expected true or false"},
         .huge = {R"({"nodes": [{"prefab": ")" + h + R"("}]})", "/nodes/0/prefab",
                  "expected a prefab, found no file"}},
        {.name = "Prefab",
         .reader = Reader::Content,
         .file = "prefabs/bad.json",
         .deepBefore = R"({"name": "P", "tag": )",
         .deepAfter = "}",
         .number = {R"({"name": "P", "transform": {"position": [0, -1e300, 0]}})", "/transform/position",
                    "expected [x, y, z]"},
         .wrongType = {R"({"name": "P", "children": "none"})", "/children", "expected a list of nodes"},
         .huge = {R"({"name": "P", ")" + h + R"(": 1})", "/" + x, "expected a key of a node"}},
        {.name = "Part",
         .reader = Reader::Content,
         .file = "parts/bad.json",
         .deepBefore = R"({"nodes": )",
         .deepAfter = "}",
         .number = {R"({"nodes": [{"name": "A", "layer": 1e300}]})", "/nodes/0/layer",
                    "expected a layer number 0 to 31"},
         .wrongType = {R"({"nodes": {"name": "A"}})", "/nodes", "expected a list of nodes"},
         .huge = {R"({"nodes": [{"name": "A", "layer": ")" + h + R"("}]})", "/nodes/0/layer",
                  "expected a layer number 0 to 31 or a layer name"}},
        {.name = "Model",
         .reader = Reader::Content,
         .file = "models/bad.json",
         .deepBefore = R"({"parts": )",
         .deepAfter = "}",
         .number = {R"({"parts": [{"shape": "sphere", "radius": 1e300}]})", "/parts/0/radius",
                    "expected a number within the range of a float, found 1e+300"},
         .wrongType = {R"({"parts": "box"})", "/parts", "expected a list of one or more parts"},
         .huge = {R"({"parts": [{"shape": ")" + h + R"("}]})", "/parts/0/shape", "expected one of \"box\""}},
        {.name = "Material",
         .reader = Reader::Content,
         .file = "materials/bad.json",
         .deepBefore = R"({"floats": )",
         .deepAfter = "}",
         .number = {R"({"floats": {"_Glossiness": -1e300}})", "/floats/_Glossiness",
                    "expected a number within the range of a float, found -1e+300"},
         .wrongType = {R"({"transparent": "yes"})", "/transparent", "expected true or false"},
         .huge = {R"({")" + h + R"(": 1})", "/" + x, "expected one of the keys"}},
        {.name = "ParticlePreset",
         .reader = Reader::Content,
         .file = "particles/bad.json",
         .deepBefore = R"({"bursts": )",
         .deepAfter = "}",
         .number = {R"({"duration": 1e300})", "/duration", "expected a number within the range of a float"},
         .wrongType = {R"({"bursts": {"time": 0}})", "/bursts", "expected a list"},
         .huge = {R"({"sprite": ")" + h + R"("})", "/sprite", "expected one of \"Disc\""}},
        {.name = "Clip",
         .reader = Reader::Content,
         .file = "anim/bad.clip.json",
         .deepBefore = R"({"length": )",
         .deepAfter = "}",
         .number =
             {R"({"length": 1, "bones": {"Body": {"position": [{"time": 1e300, "value": [0, 0, 0]}]}}})",
              "/bones/Body/position/0/time", "expected a number within the range of a float, found 1e+300"},
         .wrongType = {R"({"length": "long"})", "/length", "expected a number, found \"long\""},
         .huge = {R"({"length": 1, "bones": {")" + h + R"(": 5}})", "/bones/" + x, "expected {\"position\""}},
        {.name = "Controller",
         .reader = Reader::Content,
         .file = "anim/bad.controller.json",
         .deepBefore = R"({"layers": [{"states": [{"name": "A"}], "weight": )",
         .deepAfter = "}]}",
         .number = {R"({"parameters": [{"name": "speed", "type": "float", "default": 1e300}],
                       "layers": [{"states": [{"name": "A"}]}]})",
                    "/parameters/0/default", "expected a number within the range of a float, found 1e+300"},
         .wrongType = {R"({"layers": {"states": []}})", "/layers", "expected a list"},
         .huge = {R"({"layers": [{"states": [{"name": "A"}], "defaultState": ")" + h + R"("}]})",
                  "/layers/0/defaultState", "expected the name of a state of this layer, found \"" + x}},
        {.name = "SoundRecipe",
         .reader = Reader::Content,
         .file = "sounds/bad.json",
         .deepBefore = R"({"layers": [{"wave": )",
         .deepAfter = "}]}",
         .number = {R"({"layers": [{"freq": [[1e300, 440]]}]})", "/layers/0/freq/0",
                    "expected [seconds, value] with seconds from 0 to 600"},
         .wrongType = {R"({"layers": [{"wave": 3}]})", "/layers/0/wave", "expected one of \"sine\""},
         .huge = {R"({"layers": [{"wave": ")" + h + R"("}]})", "/layers/0/wave", "expected one of \"sine\""}},
        {.name = "BuildList",
         .reader = Reader::Content,
         .file = "build_list.json",
         .deepBefore = R"({"scenes": )",
         .deepAfter = "}",
         .number = {R"({"scenes": [{"name": 1e300, "file": "s"}]})", "/scenes/0/name",
                    "expected the scene's name, found 1e+300"},
         .wrongType = {R"({"scenes": {"name": "S"}})", "/", "expected {\"scenes\""},
         .huge = {R"({"scenes": [{"name": "S", "file": ")" + h + R"("}]})", "/scenes/0/file",
                  "expected a scene file, found no file"}},
        {.name = "LayerTable",
         .reader = Reader::Content,
         .file = "layers.json",
         .deepBefore = R"({"layers": {"Cat": )",
         .deepAfter = "}}",
         .number = {R"({"layers": {"Cat": 1e300}})", "/layers/Cat",
                    "expected a layer number 0 to 31, found 1e+300"},
         .wrongType = {R"({"layers": ["Cat"]})", "/", "expected {\"layers\""},
         .huge = {R"({"layers": {")" + h + R"(": 40}})", "/layers/" + x,
                  "expected a layer number 0 to 31, found 40"}},
        {.name = "InputScript",
         .reader = Reader::Script,
         .file = "script.json",
         .deepBefore = R"([{"frame": 1, "key": )",
         .deepAfter = R"(, "down": true}])",
         .number = {R"([{"frame": 1e300, "key": "W", "down": true}])", "/0/frame",
                    "expected a whole number from 1 to 2147483647, found 1e+300"},
         .wrongType = {R"([{"frame": 1, "key": 5, "down": true}])", "/0/key", "expected a key name"},
         .huge = {R"([{"frame": 1, "key": "W", "down": ")" + h + R"("}])", "/0/down",
                  "expected true or false"}},
        // Settings name no JSON pointer: the log line says what is wrong with the file.
        {.name = "Settings",
         .reader = Reader::Settings,
         .file = "prefs.json",
         .deepBefore = R"({"format": "gingerpaw-prefs", "version": 1, "values": )",
         .deepAfter = "}",
         .number = {Settings(R"({"music_on": 4294967297})", R"({"music_on":1})"), "",
                    "\"music_on\" is not a whole number that fits 32 bits"},
         .wrongType = {Settings(R"([1])", "{}"), "", "no \"values\" object"},
         .huge = {Settings(R"({")" + h + R"(": "on"})", "{}"), "", "value of \"" + x}},
    };
}

std::vector<Row> Rows() {
    // The same syntax faults for every kind: the one parser every file goes through finds them.
    const std::string beyondDouble = "{\n  \"x\": [0,\n    1e400]\n}";
    const std::string truncated = "{\n  \"x\": [1, 2,";
    const std::string notUtf8 = "{\n  \"x\": \"caf\xc3\x28\"\n}";
    std::vector<Row> rows;
    for (const Kind& kind : Kinds()) {
        auto add = [&](const char* fault, const std::string& text, const std::string& place,
                       const std::string& expected) {
            rows.push_back(
                {std::string(kind.name) + "_" + fault, kind.reader, kind.file, text, place, expected});
        };
        // The deep value starts the second line, at column 3; the bracket past the limit is the one that
        // makes the depth 65, counting the brackets still open before it.
        int outer = 0;
        for (const char c : kind.deepBefore)
            outer += c == '[' || c == '{' ? 1 : c == ']' || c == '}' ? -1 : 0;
        const std::string deep =
            kind.deepBefore + "\n  " + std::string(100000, '[') + std::string(100000, ']') + kind.deepAfter;
        add("DeepNesting", deep, "/",
            "expected JSON nested at most 64 levels deep, found deeper nesting at line 2, column " +
                std::to_string(3 + 64 - outer));
        add("NumberBeyondADouble", beyondDouble, "/", "found 1e400 at line 3, column 5");
        add("Truncated", truncated, "/", "found a parse error at line 2, column 14");
        add("InvalidUtf8", notUtf8, "/", "found a parse error at line 2, column 13");
        add("NumberOutOfRange", kind.number.text, kind.number.place, kind.number.expected);
        add("WrongType", kind.wrongType.text, kind.wrongType.place, kind.wrongType.expected);
        add("HugeString", kind.huge.text, kind.huge.place, kind.huge.expected);
    }
    return rows;
}

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

std::vector<std::string> SplitLines(const std::vector<std::string>& messages) {
    std::vector<std::string> lines;
    for (const std::string& message : messages) {
        std::istringstream in(message);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    return lines;
}

// The lines of what went wrong, as the reader of `row`'s kind reports them.
std::vector<std::string> Read(const Row& row, const fs::path& dir) {
    switch (row.reader) {
        case Reader::Content: {
            // A content folder the checker knows by its build list, with a scene for it to name.
            const fs::path content = dir / "content";
            Write(content / "build_list.json", R"({"scenes": [{"name": "S", "file": "s"}]})");
            Write(content / "scenes/s.json", R"({"nodes": [{"name": "A"}]})");
            Write(content / row.file, row.text);
            const engine::CheckReport report = engine::CheckContent({content / row.file});
            EXPECT_EQ(report.checked, 1);
            return SplitLines(report.errors);
        }
        case Reader::Script: {
            Write(dir / row.file, row.text);
            std::string error;
            EXPECT_FALSE(engine::InputScript::Load(dir / row.file, error));
            return SplitLines({error});
        }
        case Reader::Settings: {
            Write(dir / row.file, row.text);
            testing_support::CapturingLog log;
            engine::Prefs::Open(dir);
            // Set aside whole, and the defaults in use.
            EXPECT_TRUE(engine::Prefs::All().empty());
            const fs::path aside = dir / (row.file + ".damaged-1");
            EXPECT_TRUE(fs::exists(aside));
            if (fs::exists(aside)) {
                EXPECT_EQ(fs::file_size(aside), row.text.size());
            }
            engine::Prefs::Shutdown();
            return log.Lines();
        }
    }
    return {};
}

class FileKinds : public testing::TestWithParam<Row> {};
}  // namespace

TEST_P(FileKinds, FailCleanlyWithTheirFileAndPlaceInBoundedText) {
    const Row& row = GetParam();
    content_tests::RegisterTestKinds();
    TempDir dir;
    const std::vector<std::string> lines = Read(row, dir.Path());
    ASSERT_FALSE(lines.empty());
    // The whole message, not only where it is, lies within bounds.
    const std::string at =
        row.reader == Reader::Settings ? row.file + " is damaged (" : row.file + ":" + row.place;
    bool found = false;
    std::string all;
    for (const std::string& line : lines) {
        all += line.substr(0, 400) + "\n";
        // The store's other lines ("starting with default settings") follow the one that names the file.
        const std::size_t start = line.find(row.reader == Reader::Settings ? row.file : row.file + ":/");
        if (row.reader != Reader::Settings) {
            EXPECT_NE(start, std::string::npos) << "every line names the file";
        }
        EXPECT_LE(line.size() - (start == std::string::npos ? 0 : start), kMaxLine) << line.substr(0, 400);
        if (start != std::string::npos && line.find(at, start) == start &&
            line.find(row.expected, start) != std::string::npos) {
            found = true;
        }
    }
    EXPECT_TRUE(found) << "wanted \"" << at << ": ..." << row.expected << "\", got\n" << all;
}

INSTANTIATE_TEST_SUITE_P(EveryFaultOfEveryKind, FileKinds, testing::ValuesIn(Rows()),
                         [](const testing::TestParamInfo<Row>& row) { return row.param.name; });

TEST(FileKindsAtStart, ADeeplyNestedSoundFailsCleanlyOnTheWarmupThread) {
    content_tests::RegisterTestKinds();
    TempDir dir;
    Write(dir.Path() / "sounds/deep.json", "{\"layers\": " + std::string(100000, '[') + "]}");
    const fs::path previous = engine::Paths::ContentDir();
    engine::Paths::SetContentDir(dir.Path());
    engine::Assets::ClearCache();
    { app::StartupWarmup warmup(false); }
    std::string error;
    EXPECT_FALSE(engine::Assets::Get<engine::SoundClip>("sounds/deep", error));
    engine::Assets::ClearCache();
    engine::Paths::SetContentDir(previous);
    EXPECT_NE(error.find("sounds/deep.json:/: expected JSON nested at most 64 levels deep"),
              std::string::npos)
        << error;
}
