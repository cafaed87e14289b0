// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <map>

#include "tests/content/ContentTestSupport.h"

using content_tests::InlineContent;

namespace {
// One broken set of files and the message it has to produce. The expected text is matched at the
// start of an error and the found text anywhere in it, so a case can stop short of wording that
// may grow, such as a list of registered types or field names.
struct ErrorCase {
    const char* what;
    std::map<std::string, std::string> files;  // scenes/test.json and whatever it uses
    std::string expected;                      // the start of the error: file, place and expectation
    std::string found;                         // what the message says was found
};

// A scene whose /World/A node carries a Gadget with `fields`, beside a Door.
std::string GadgetScene(const std::string& fields) {
    // The text of fields is pasted between the braces as it is, so it must be zero or more JSON
    // members without braces of their own, such as "speed": 2. World is node 0, A is its child 0
    // and Door its child 1. Reordering them would invalidate kFields and the cases that refer to
    // /World/Door.
    return R"({"nodes": [{"name": "World", "children": [
        {"name": "A", "components": [{"type": "Gadget", "fields": {)" +
           fields + R"(}}]},
        {"name": "Door", "components": [{"type": "Door"}]}]}]})";
}
// The place of the Gadget's fields in GadgetScene, as a JSON Pointer with indices from zero:
// nodes/0 is World, children/0 is A and components/0 is the Gadget. A case appends the rest, so a
// bad second weight is reported at kFields + "/weights/1".
const std::string kFields = "scenes/test.json:/nodes/0/children/0/components/0/fields";

// The table is built on the first call and then shared by reference. That call comes from a
// running test, after kFields has been initialised.
const std::vector<ErrorCase>& Cases() {
    // The numbers sit just past a limit. 18446744073709551615 is the largest unsigned 64-bit value
    // and far too big for 32 bits; 1e300 fits a double but not a float, which ends near 3.4e38;
    // mood has three names, so 7 selects none; layers end at 31, so 32 fails. An error inside a
    // prefab or part is placed in that file, not in the scene that uses it, and a cycle is
    // reported at the reference that closes it. A slash within a key appears as ~1, so Lid/Knob
    // becomes Lid~1Knob in the place.
    static const std::vector<ErrorCase> cases = {
        {"unknown component",
         {{"scenes/test.json", R"({"nodes": [{"name": "A", "components": [{"type": "Teapot"}]}]})"}},
         "scenes/test.json:/nodes/0/components/0/type: expected a registered component type (",
         "found \"Teapot\""},
        {"unknown field",
         {{"scenes/test.json", GadgetScene(R"("sped": 2)")}},
         kFields + "/sped: expected a field of Gadget (flag, count, speed",
         "found \"sped\""},
        {"wrong type",
         {{"scenes/test.json", GadgetScene(R"("speed": "fast")")}},
         kFields + "/speed: expected a number",
         "found \"fast\""},
        {"wrong type inside a list",
         {{"scenes/test.json", GadgetScene(R"("weights": [1, true])")}},
         kFields + "/weights/1: expected a number",
         "found true"},
        {"int too large",
         {{"scenes/test.json", GadgetScene(R"("count": 18446744073709551615)")}},
         kFields + "/count: expected a whole number that fits 32 bits",
         "found 18446744073709551615"},
        {"float out of range",
         {{"scenes/test.json", GadgetScene(R"("speed": 1e300)")}},
         kFields + "/speed: expected a number within the range of a float",
         "found 1e+300"},
        {"enum out of range",
         {{"scenes/test.json", GadgetScene(R"("mood": 7)")}},
         kFields + "/mood: expected one of \"Calm\" \"Angry\" \"Sleepy\"",
         "found 7"},
        {"run-time state",
         {{"scenes/test.json", GadgetScene(R"("pokes": 3)")}},
         kFields + "/pokes: expected a configuration field of Gadget",
         "which is run-time state"},
        {"path that names no node",
         {{"scenes/test.json", GadgetScene(R"("target": "/World/Nowhere")")}},
         kFields + "/target: expected a node path",
         "found \"/World/Nowhere\", which names no node"},
        {"relative path that names no node",
         {{"scenes/test.json", GadgetScene(R"("waypoints": ["../Door", "../../Up/Up"])")}},
         kFields + "/waypoints/1: expected a node path",
         "which names no node"},
        {"component reference to a node without it",
         {{"scenes/test.json", GadgetScene(R"("partner": "/World/Door")")}},
         kFields + "/partner: expected a node with the referenced component",
         "which has none of that kind"},
        {"operation the class does not offer",
         {{"scenes/test.json", GadgetScene(R"("onPoke": {"node": "/World/Door", "call": "Poke"})")}},
         kFields + "/onPoke/call: expected an operation that a component of /World/Door offers (Door.Open)",
         "found \"Poke\""},
        {"binding to no node",
         {{"scenes/test.json", GadgetScene(R"("onPoke": {"node": "/UI/Gone", "call": "Open"})")}},
         kFields + "/onPoke/node: expected a node path",
         "found \"/UI/Gone\", which names no node"},
        {"binding with a stray key",
         {{"scenes/test.json",
           GadgetScene(R"("onPoke": {"node": "/World/Door", "call": "Open", "when": 1})")}},
         kFields + "/onPoke/when: expected only \"node\" and \"call\" in a binding",
         "found \"when\""},
        {"prefab that includes itself",
         {{"scenes/test.json", R"({"nodes": [{"prefab": "loop"}]})"},
          {"prefabs/loop.json",
           R"({"name": "Loop", "children": [{"name": "Inner", "children": [{"prefab": "loop"}]}]})"}},
         "prefabs/loop.json:/children/0/children/0/prefab: expected a prefab that does not contain itself",
         "(prefabs/loop.json > prefabs/loop.json)"},
        {"prefabs that include each other",
         {{"scenes/test.json", R"({"nodes": [{"prefab": "a"}]})"},
          {"prefabs/a.json", R"({"name": "A", "children": [{"prefab": "b"}]})"},
          {"prefabs/b.json", R"({"name": "B", "children": [{"prefab": "a"}]})"}},
         "prefabs/b.json:/children/0/prefab: expected a prefab that does not contain itself",
         "(prefabs/a.json > prefabs/b.json > prefabs/a.json)"},
        {"parts that include each other",
         {{"scenes/test.json", R"({"nodes": [{"include": "a"}]})"},
          {"parts/a.json", R"({"nodes": [{"include": "b"}]})"},
          {"parts/b.json", R"({"nodes": [{"include": "a"}]})"}},
         "parts/b.json:/nodes/0/include: expected a part that does not contain itself",
         "parts/a.json"},
        {"missing prefab",
         {{"scenes/test.json", R"({"nodes": [{"prefab": "nothing"}]})"}},
         "scenes/test.json:/nodes/0/prefab: expected a prefab",
         "found no file prefabs/nothing.json"},
        {"prefab name that climbs out",
         {{"scenes/test.json", R"({"nodes": [{"prefab": "../scenes/test"}]})"}},
         "scenes/test.json:/nodes/0/prefab: expected the name of a prefab under prefabs/",
         "found \"../scenes/test\""},
        {"override of a child that is not there",
         {{"scenes/test.json", R"({"nodes": [{"prefab": "box", "overrides": {"Lidd": {"active": false}}}]})"},
          {"prefabs/box.json", R"({"name": "Box", "children": [{"name": "Lid"}]})"}},
         "scenes/test.json:/nodes/0/overrides/Lidd: expected the path of a node inside the prefab",
         "names no node"},
        {"field override of a component the node lacks",
         {{"scenes/test.json", R"({"nodes": [{"prefab": "box", "fields": {"Gadget": {"speed": 2}}}]})"},
          {"prefabs/box.json", R"({"name": "Box", "components": [{"type": "Door"}]})"}},
         "scenes/test.json:/nodes/0/fields/Gadget: expected the type of a component of /Box (Door)",
         "found \"Gadget\""},
        {"unknown layer name",
         {{"scenes/test.json", R"({"nodes": [{"name": "A", "layer": "Moon"}]})"}},
         "scenes/test.json:/nodes/0/layer: expected a layer number 0 to 31 or a layer name (",
         "found \"Moon\""},
        {"layer out of range",
         {{"scenes/test.json", R"({"nodes": [{"name": "A", "layer": 32}]})"}},
         "scenes/test.json:/nodes/0/layer: expected a layer number 0 to 31",
         "found 32"},
        {"unknown node key",
         {{"scenes/test.json", R"({"nodes": [{"name": "A", "colour": "red"}]})"}},
         "scenes/test.json:/nodes/0/colour: expected a key of a node (name, tag",
         "found \"colour\""},
        {"name with a slash",
         {{"scenes/test.json", R"({"nodes": [{"name": "A/B"}]})"}},
         "scenes/test.json:/nodes/0/name: expected a name (a string without \"/\")",
         "found \"A/B\""},
        {"a key with a slash names its place escaped",
         {{"scenes/test.json", R"({"nodes": [{"prefab": "box", "overrides": {"Lid/Knob": 3}}]})"},
          {"prefabs/box.json",
           R"({"name": "Box", "children": [{"name": "Lid", "children": [{"name": "Knob"}]}]})"}},
         "scenes/test.json:/nodes/0/overrides/Lid~1Knob: expected an object of node keys",
         "found 3"},
        {"syntax error",
         {{"scenes/test.json", "{\"nodes\": [\n  {\"name\": \"A\",}\n]}"}},
         "scenes/test.json:/: expected JSON, found a parse error at line 2",
         "syntax error"},
        {"a missing scene file",
         {},
         "scenes/test.json:/: expected a scene file",
         "found no file scenes/test.json"},
    };
    return cases;
}
}  // namespace

TEST(LoaderErrors, EachNamesTheFileThePlaceAndWhatWasExpected) {
    for (const ErrorCase& c : Cases()) {
        // Fresh content for each case, so files and errors of one case cannot satisfy the next.
        InlineContent content;
        for (const auto& [name, text] : c.files) content.File(name, text);
        EXPECT_FALSE(content.Load()) << c.what;
        // A case that yields no error at all ends the whole loop, while the EXPECT checks let the
        // remaining cases run.
        ASSERT_FALSE(content.Errors().empty()) << c.what;
        // Other errors may accompany the wanted one, as one mistake can lead to several messages.
        // It is enough that a single message has both texts.
        bool matched = false;
        for (const std::string& error : content.Errors()) {
            // rfind with position 0 can match only at the very start, which makes it a prefix
            // test. The file and the place are thus checked exactly, while the found text may
            // stand anywhere. Both conditions apply to the same message, so two half-right errors
            // do not add up to a match.
            if (error.rfind(c.expected, 0) == 0 && error.find(c.found) != std::string::npos) matched = true;
        }
        EXPECT_TRUE(matched) << c.what << ": wanted \"" << c.expected << "... " << c.found << "\", got\n"
                             << content.AllErrors();
    }
}

TEST(LoaderErrors, EveryErrorOfAFileIsReportedInOnePass) {
    InlineContent content;
    // Five independent mistakes: the type Teapot, the text given for speed, the field sped, the
    // layer Moon and the target /Nope. They span a component, fields, a node key and a reference,
    // so a loader that stopped at the first one, or skipped references after an earlier error,
    // would report fewer than five.
    content.File("scenes/test.json", R"({"nodes": [
        {"name": "A", "components": [{"type": "Teapot"}, {"type": "Gadget", "fields": {"speed": "x", "sped": 1}}]},
        {"name": "B", "layer": "Moon", "components": [{"type": "Gadget", "fields": {"target": "/Nope"}}]}]})");
    EXPECT_FALSE(content.Load());
    EXPECT_EQ(content.Errors().size(), 5u) << content.AllErrors();
}

TEST(LoaderErrors, AnErrorInAPrefabUsedTwiceIsReportedOnce) {
    InlineContent content;
    // The mistake is in the prefab, and the scene instantiates it twice under different names.
    // Both instances meet the same bad speed, yet one message is expected, since its file and
    // place are the same for both.
    content.File("prefabs/box.json",
                 R"({"name": "Box", "components": [{"type": "Gadget", "fields": {"speed": "x"}}]})");
    content.File("scenes/test.json",
                 R"({"nodes": [{"prefab": "box", "name": "A"}, {"prefab": "box", "name": "B"}]})");
    EXPECT_FALSE(content.Load());
    ASSERT_EQ(content.Errors().size(), 1u) << content.AllErrors();
    // The place counts from the root of the prefab file, so it holds neither the scene's path nor
    // the instance names A and B.
    EXPECT_EQ(content.Errors()[0].rfind("prefabs/box.json:/components/0/fields/speed: expected a number", 0),
              0u);
}

TEST(LoaderErrors, HostileFilesFailCleanly) {
    // Each text becomes scenes/test.json by itself. The garbage entry passes its length of 12
    // because the string would otherwise end at its leading zero byte. In the UTF-8 entry, \xc3
    // opens a two-byte sequence that \x28 cannot continue. The hundred thousand brackets are
    // balanced, so their depth is the difficulty, not a missing end.
    const std::vector<std::pair<const char*, std::string>> inputs = {
        {"deep nesting", std::string(100000, '[') + std::string(100000, ']')},
        {"deep nodes",
         [] {
             // Forty nodes, each the only child of the one before. Every round opens an object and
             // an array, the second loop closes those pairs, and the last "]}" closes the outer
             // nodes list. The result is well-formed JSON, so it has to be refused for its depth
             // of nodes and not as a syntax error.
             std::string s = R"({"nodes": [)";
             for (int i = 0; i < 40; ++i) s += R"({"name": "N", "children": [)";
             for (int i = 0; i < 40; ++i) s += "]}";
             return s + "]}";
         }()},
        {"huge numbers",
         GadgetScene(
             R"("count": 1e400, "speed": -1e999, "offset": [1e39, 0, 0], "mood": 99999999999999999999)")},
        {"wrong types everywhere",
         R"({"nodes": [1, "x", null, [], {"name": 5, "tag": [], "layer": {}, "active": "yes",
            "transform": [1], "components": {"type": "Gadget"}, "children": "no"},
            {"name": "B", "transform": {"position": "up", "rotation": [0, 0, 0, 0], "scale": null, "skew": 1},
             "components": [7, {"type": 3}, {"type": "Gadget", "enabled": 1, "fields": []}]},
            {"prefab": 7}, {"include": null}, {"prefab": "", "overrides": []}]})"},
        {"top level not an object", "[1, 2, 3]"},
        {"empty file", ""},
        {"garbage", std::string("\x00\xff\xfe{\"nodes\"", 12)},
        {"invalid UTF-8 in a name", std::string("{\"nodes\": [{\"name\": \"\xc3\x28\"}]}")},
        {"the scene includes itself as a part", R"({"nodes": [{"include": "../scenes/test"}]})"},
    };
    for (const auto& [what, text] : inputs) {
        InlineContent content;
        content.File("scenes/test.json", text);
        // These inputs need only fail with some message. The exact wording is left to the cases
        // above, since one input here can break many rules at once.
        EXPECT_FALSE(content.Load()) << what;
        EXPECT_FALSE(content.Errors().empty()) << what;
        // Every message must be placed in the scene file. That includes the last input, whose
        // include name climbs out and back to the scene itself: it is reported where the include
        // is written.
        for (const std::string& error : content.Errors()) {
            EXPECT_EQ(error.rfind("scenes/test.json:/", 0), 0u) << what << ": " << error;
        }
    }
}

TEST(LoaderErrors, TooManyNodesStopsTheBuildWithAnError) {
    engine::MemoryContentFiles files;
    std::string text = R"({"nodes": [)";
    // The comma goes before every element but the first, which keeps the list valid JSON. All
    // fifty nodes share the name N, so equal names among siblings are not what stops the build.
    for (int i = 0; i < 50; ++i) text += std::string(i ? "," : "") + R"({"name": "N"})";
    files.Put("scenes/test.json", text + "]}");
    engine::SceneLoaderLimits limits;
    // Far below the fifty nodes in the file, so the limit is reached in the middle of the list.
    limits.maxNodes = 10;
    engine::SceneLoader loader(files, limits);
    engine::Scene scene;
    std::vector<std::string> errors;
    scene.BeginLoad();
    // The loader takes the path of the file, where JsonSceneSource takes a scene's name from the
    // build list.
    EXPECT_FALSE(loader.BuildScene("scenes/test.json", scene, errors));
    scene.EndLoad();
    // One error for forty surplus nodes: the build stops at the limit and does not report each
    // node beyond it.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("expected at most 10 nodes"), std::string::npos) << errors[0];
    // The ten nodes made before the stop are still in the scene. A caller that uses SceneLoader
    // directly must expect a partly filled scene when BuildScene returns false, unlike a failed
    // JsonSceneSource::Build, after which the tests expect no roots.
    EXPECT_EQ(scene.Roots().size(), 10u);
}
