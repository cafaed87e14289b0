// SPDX-License-Identifier: MIT
// Every component content can name declares its keys once, in its field table, and every reader of content
// keys reads that table: the loader takes exactly its configuration keys, the checker says the same, and a
// dump writes every key of it, configuration and run-time state alike.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <set>

#include "engine/content/ContentCheck.h"
#include "engine/runtime/Dump.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldListing.h"
#include "tests/content/ContentTestSupport.h"
#include "tests/support/TempDir.h"

using content_tests::InlineContent;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {
// The types content can create: every registered one with a factory.
std::vector<const engine::ComponentRegistry::Entry*> CreatableTypes() {
    // Runs on each call, several times within one test, so registering the test kinds again must
    // do no harm.
    content_tests::RegisterTestKinds();
    std::vector<const engine::ComponentRegistry::Entry*> types;
    // The order of Names() becomes the order of the result, and with it the index of each type's
    // node in SceneOfEveryType. The refusal test builds its JSON pointers from that index.
    for (const std::string& name : engine::ComponentRegistry::Names()) {
        const auto* entry = engine::ComponentRegistry::Find(name);
        if (entry->create && entry->fields) types.push_back(entry);
    }
    return types;
}

// A scene of one node per type, named after it, each carrying one component of that type with `fields`.
std::string SceneOfEveryType(const std::function<json(const engine::ComponentRegistry::Entry&)>& fields) {
    json children = json::array();
    for (const auto* entry : CreatableTypes()) {
        // The extra braces around the component make "components" a list of one object.
        children.push_back(
            {{"name", entry->name}, {"components", {{{"type", entry->name}, {"fields", fields(*entry)}}}}});
    }
    return json{{"nodes", {{{"name", "Types"}, {"children", children}}}}}.dump();
}

// The fields a snapshot holds for the first component of type NAME (a service moves its node to the root).
json DumpedFields(const json& snapshot, const std::string& name) {
    // Looks the component up by type because its path is not fixed. A type that is missing from
    // the snapshot gives null, whose key list is empty, so a comparison with a table that has
    // fields then fails.
    for (const json& node : snapshot["nodes"]) {
        for (const json& component : node["components"]) {
            if (component["type"] == name) return component["fields"];
        }
    }
    return nullptr;
}

// A json object keeps its keys sorted, so the result is in alphabetical order and not in the order
// of the table.
std::vector<std::string> Keys(const json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.push_back(key);
    return keys;
}

// Runs the checker on a content folder of one scene; its errors, each from its place in the file on.
std::vector<std::string> CheckOneScene(const std::string& scene) {
    testing_support::TempDir dir;
    const fs::path content = dir.Path() / "content";
    fs::create_directories(content / "scenes");
    // Both streams are temporaries, closed at the end of their statements, so the files are
    // complete on disk before the checker opens them.
    std::ofstream(content / "build_list.json") << R"({"scenes": [{"name": "Types", "file": "types"}]})";
    std::ofstream(content / "scenes" / "types.json") << scene;
    std::vector<std::string> errors;
    for (const std::string& error : engine::CheckContent({content}).errors) {
        // Skips the five characters of ".json" and keeps the colon: "scenes/types.json:/nodes/0:
        // expected" becomes ":/nodes/0: expected". Without folder and file name, these errors can
        // be compared with the loader's, whose scene has another name.
        errors.push_back(error.substr(error.find(".json:") + 5));
    }
    return errors;
}
}  // namespace

TEST(FieldTables, EveryRegisteredComponentHasOne) {
    content_tests::RegisterTestKinds();
    // An empty registry would let the loop below pass without checking anything.
    ASSERT_FALSE(engine::ComponentRegistry::Names().empty());
    for (const std::string& name : engine::ComponentRegistry::Names()) {
        const auto* entry = engine::ComponentRegistry::Find(name);
        EXPECT_NE(entry->fields, nullptr) << name << " has no field table";
        // The missing table is already recorded as a failure; skipping the type lets the remaining
        // ones be checked too.
        if (!entry->fields) continue;
        std::set<std::string> seen;
        for (const engine::Field& field : entry->fields->Fields()) {
            // Two fields of one name would share a single key in the dump, and one value would
            // hide the other.
            EXPECT_TRUE(seen.insert(field.name).second) << name << " declares \"" << field.name << "\" twice";
            EXPECT_TRUE(field.save) << name << "." << field.name << " cannot be dumped";
            // Either bound may be absent, so the order is checked only when both are given; equal
            // bounds are allowed.
            if (field.min && field.max) {
                EXPECT_LE(*field.min, *field.max) << name << "." << field.name;
            }
        }
    }
}

TEST(FieldTables, TheDumpWritesEveryKeyOfTheTableAndNoOther) {
    InlineContent content;
    // With no fields given, each component keeps its defaults, and the dump still has to write
    // every key.
    content.File("scenes/test.json", SceneOfEveryType([](const auto&) { return json::object(); }));
    ASSERT_TRUE(content.Load()) << content.AllErrors();
    const json snapshot = engine::SnapshotScene(content.GetScene());
    for (const auto* entry : CreatableTypes()) {
        std::vector<std::string> declared;
        for (const engine::Field& field : entry->fields->Fields()) declared.push_back(field.name);
        // Sorted to match the key order of a json object. Comparing whole lists catches a missing
        // key as well as an extra one.
        std::sort(declared.begin(), declared.end());
        EXPECT_EQ(Keys(DumpedFields(snapshot, entry->name)), declared) << entry->name;
    }
}

// Works in two passes: the first scene sets nothing and its dump supplies the default of every
// key, and the second scene sets those values explicitly. Defaults such as the null of an unset
// reference must therefore be accepted as input.
TEST(FieldTables, TheLoaderAndTheCheckerTakeEveryConfigurationKeyAsDumped) {
    InlineContent first;
    first.File("scenes/test.json", SceneOfEveryType([](const auto&) { return json::object(); }));
    ASSERT_TRUE(first.Load()) << first.AllErrors();
    const json defaults = engine::SnapshotScene(first.GetScene());

    // Every configuration key of every type, set to the value a new component dumps.
    const std::string scene = SceneOfEveryType([&](const engine::ComponentRegistry::Entry& entry) {
        json fields = json::object();
        const json dumped = DumpedFields(defaults, entry.name);
        for (const engine::Field& field : entry.fields->Fields()) {
            // Both conditions must hold for a key to be settable; the refusal test below uses the
            // exact opposite to pick the keys that must fail.
            if (field.config && field.load) fields[field.name] = dumped[field.name];
        }
        return fields;
    });
    InlineContent second;
    second.File("scenes/test.json", scene);
    EXPECT_TRUE(second.Load()) << second.AllErrors();
    EXPECT_EQ(CheckOneScene(scene), std::vector<std::string>{});
}

TEST(FieldTables, TheLoaderAndTheCheckerRefuseRunTimeStateAndKeysOfNoTable) {
    // For each type: every run-time state key of its table, and one key no table has.
    const std::string scene = SceneOfEveryType([](const engine::ComponentRegistry::Entry& entry) {
        // Each type gets this key, so there is at least one error per type even where a table has
        // no run-time state.
        json fields = {{"notAKeyOfAnyTable", 1}};
        for (const engine::Field& field : entry.fields->Fields()) {
            if (!field.config || !field.load) fields[field.name] = nullptr;
        }
        return fields;
    });
    InlineContent content;
    content.File("scenes/test.json", scene);
    // One load has to report every bad key and not stop at the first, since each of them is looked
    // up below.
    EXPECT_FALSE(content.Load());

    std::vector<std::string> loaderErrors;
    for (const std::string& error : content.Errors())
        loaderErrors.push_back(error.substr(error.find(".json:") + 5));
    const auto types = CreatableTypes();
    for (std::size_t i = 0; i < types.size(); ++i) {
        // Child i carries type i because the scene was built from the same list in the same order.
        // For i = 2 and the key "pokes" the error must contain
        // "/nodes/0/children/2/components/0/fields/pokes:".
        const std::string place = "/nodes/0/children/" + std::to_string(i) + "/components/0/fields/";
        const auto refused = [&](const std::string& key, const std::string& why) {
            for (const std::string& error : loaderErrors) {
                // The colon ends the key, so "count" cannot be satisfied by an error about a
                // longer key that starts with it. Place and reason must occur in the same error.
                if (error.find(place + key + ":") != std::string::npos &&
                    error.find(why) != std::string::npos)
                    return true;
            }
            return false;
        };
        EXPECT_TRUE(refused("notAKeyOfAnyTable", "expected a field of " + types[i]->name)) << types[i]->name;
        for (const engine::Field& field : types[i]->fields->Fields()) {
            if (field.config && field.load) continue;
            EXPECT_TRUE(refused(field.name, "run-time state")) << types[i]->name << "." << field.name;
        }
    }
    // The checker reports what the loader does, error for error.
    std::vector<std::string> checkerErrors = CheckOneScene(scene);
    // Sorting removes differences in reporting order only; an error reported twice by one side and
    // once by the other still fails.
    std::sort(loaderErrors.begin(), loaderErrors.end());
    std::sort(checkerErrors.begin(), checkerErrors.end());
    EXPECT_EQ(checkerErrors, loaderErrors);
}

TEST(FieldTables, TheListingShowsEachKeyWithItsKindUnitRangeAndDefault) {
    content_tests::RegisterTestKinds();
    const std::string listing = engine::ListFields(*engine::ComponentRegistry::Find("Gadget"));
    const auto lineOf = [&](const std::string& key) {
        // The newline, the two-space indent and the space after the key restrict the match to a
        // key at the start of its line, not the same word inside another entry.
        const std::size_t at = listing.find("\n  " + key + " ");
        // The result leaves out both newlines: with matches at 10 and 40 it is the 29 characters
        // from 11 to 39. An unknown key gives an empty line, in which each cell is then reported
        // as missing.
        return at == std::string::npos ? std::string()
                                       : listing.substr(at + 1, listing.find('\n', at + 1) - at - 1);
    };
    const std::vector<std::vector<std::string>> expected = {
        {"speed", "config", "float", "units/s", "0..10", "1.0"},
        {"mood", "config", "enum (Calm|Angry|Sleepy)", "\"Calm\""},
        {"weights", "config", "list of float", "[]"},
        {"target", "config", "node reference", "null"},
        {"pokes", "state", "int", "0"},
    };
    for (const auto& cells : expected) {
        const std::string line = lineOf(cells[0]);
        std::size_t from = 0;
        for (const std::string& cell : cells) {
            // Each search starts after the previous cell, so the cells must appear in this order,
            // and the default "0" of "pokes" has to come after "int". A cell that is not found
            // leaves the start where it was, and the rest are still checked.
            const std::size_t at = line.find(cell, from);
            EXPECT_NE(at, std::string::npos) << "\"" << cell << "\" in order in: " << line;
            if (at != std::string::npos) from = at + cell.size();
        }
    }
    EXPECT_NE(listing.find("operations: Poke"), std::string::npos) << listing;
}

TEST(FieldTables, TheCommandListsTheTypesAskedForAndFailsOnOneThatIsNotRegistered) {
    testing_support::TempDir dir;
    const fs::path out = dir.Path() / "out.txt";
    const fs::path err = dir.Path() / "err.txt";
    // Runs the real executable through the shell. Each run overwrites both output files, so
    // text(out) and text(err) always speak of the latest run.
    const auto run = [&](const std::string& args) {
        const std::string command =
            std::string(GP_GINGERPAW_EXE) + " fields " + args + " > " + out.string() + " 2> " + err.string();
        const int status = std::system(command.c_str());
        // On POSIX, system() returns a wait status and not the exit code. The code can be
        // extracted only if the process ended normally and was not killed by a signal.
        EXPECT_TRUE(WIFEXITED(status));
        return WEXITSTATUS(status);
    };
    const auto text = [](const fs::path& file) {
        // An empty file, such as the error output of a silent run, simply gives an empty string.
        std::stringstream all;
        all << std::ifstream(file).rdbuf();
        return all.str();
    };

    EXPECT_EQ(run("NavAgent FlowerPot"), 0) << text(err);
    const std::string both = text(out);
    // rfind with position 0 can match only at the very start, so this asks whether the listing
    // begins with NavAgent, the first type named.
    EXPECT_EQ(both.rfind("NavAgent\n", 0), 0u) << both;
    EXPECT_NE(both.find("\nFlowerPot\n"), std::string::npos) << both;
    EXPECT_NE(both.find("speed"), std::string::npos) << both;
    EXPECT_NE(both.find("units/s"), std::string::npos) << both;

    EXPECT_EQ(run("FlowerPot NoSuchThing"), 1);
    EXPECT_NE(text(out).find("FlowerPot\n"), std::string::npos) << "the known type is still listed";
    EXPECT_NE(text(err).find("no component type \"NoSuchThing\""), std::string::npos) << text(err);

    // With no type named, every registered one is listed.
    EXPECT_EQ(run(""), 0) << text(err);
    // The added newline lets the first name in the listing match the "\nNAME\n" pattern too, which
    // accepts whole lines only.
    const std::string all = "\n" + text(out);
    content_tests::RegisterTestKinds();
    // These names come from the registry of the test process, while the listing came from a
    // separate process with its own.
    for (const std::string& name : engine::ComponentRegistry::Names()) {
        if (name == "Gadget" || name == "Door") continue;  // this test's own kinds, not the game's
        EXPECT_NE(all.find("\n" + name + "\n"), std::string::npos) << name;
    }
}
