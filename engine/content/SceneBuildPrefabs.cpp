// SPDX-License-Identifier: MIT
#include "engine/content/SceneBuild.h"
#include "engine/core/Json.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
using nlohmann::json;

// Expands prefab instances and included parts into the tree and patches nodes inside an instance.
// Instance and Include check the name, call Enter, build from the opened file and call Leave; an
// Enter that succeeds must be matched by one Leave, even if the file cannot be opened. A prefab
// yields one root that then takes the instance's own keys, whereas a part adds its nodes straight
// to the given parent. Overrides reaches nodes below a root by relative path.
bool ReadName(const json& j, std::string& name) {
    if (!j.is_string() || !ContentFiles::IsContentName(j.get_ref<const std::string&>())) return false;
    name = j.get<std::string>();
    return true;
}
}  // namespace

// Returns null when the name is bad, Enter refuses or no root could be built. The caller must know
// that "prefab" is present, because operator[] on a const object does not add a missing key.
Node* SceneBuild::Instance(const json& j, const Place& place, Node* parent) {
    std::string name;
    const Place at = place.Child("prefab");
    if (!ReadName(j["prefab"], name)) {
        Error(at, "expected the name of a prefab under prefabs/ (\"flower_pot\"), found " +
                      FoundText(j["prefab"]));
        return nullptr;
    }
    const std::string file = SceneLoader::PrefabFile(name);
    if (!Enter(file, at, "a prefab")) return nullptr;
    Node* root = nullptr;
    if (const SceneLoader::Document* document = OpenFile(file, at, "a prefab")) {
        // Errors inside the prefab are placed in its own file, starting from an empty pointer. The
        // Place keeps the address of the document's name, so the document must outlive it.
        root = BuildNode(*document->json, Place{&document->name, ""}, parent);
    }
    Leave();
    // Applied last so that the instance's values win over those the prefab's file set; their
    // errors belong to the outer file, hence the original place.
    if (root) Keys(*root, j, place, NodeKind::Instance);
    return root;
}

void SceneBuild::Include(const json& j, const Place& place, Node* parent) {
    // Extra keys are reported, but the part is still included so that its own errors show in the
    // same pass.
    for (const auto& [key, value] : j.items()) {
        if (key != "include") {
            Error(place.Child(key), "expected only \"include\" in an include, found " + FoundText(json(key)));
        }
    }
    std::string name;
    const Place at = place.Child("include");
    if (!ReadName(j["include"], name)) {
        Error(at, "expected the name of a part under parts/ (\"house\"), found " + FoundText(j["include"]));
        return;
    }
    const std::string file = SceneLoader::PartFile(name);
    if (!Enter(file, at, "a part")) return;
    if (const SceneLoader::Document* document = OpenFile(file, at, "a part")) {
        const json& part = *document->json;
        const Place top{&document->name, ""};
        if (!part.is_object() || !part.contains("nodes")) {
            Error(top, "expected an object {\"nodes\": [...]}, found " + FoundText(part));
        } else {
            for (const auto& [key, value] : part.items()) {
                if (key != "nodes") {
                    Error(top.Child(key),
                          "expected only \"nodes\" at the top of the file, found " + FoundText(json(key)));
                }
            }
            NodeList(part["nodes"], top.Child("nodes"), parent);
        }
    }
    Leave();
}

void SceneBuild::Overrides(Node& root, const json& j, const Place& place) {
    if (!j.is_object()) {
        Error(place, "expected {\"Path/Inside\": {override keys}}, found " + FoundText(j));
        return;
    }
    for (const auto& [path, patch] : j.items()) {
        const Place at = place.Child(path);
        Node* target = nullptr;
        // Both "" and "." name the root itself. An absolute path is not looked up at all, so
        // target stays null and the error below is given.
        if (path.empty() || path == ".") {
            target = &root;
        } else if (path.front() != '/') {
            target = FindNode(&root, path);
        }
        // A relative path can climb out: "../Lamp" may find a sibling of the root, which this
        // prefab must not patch.
        if (!target || (target != &root && !target->IsDescendantOf(root))) {
            Error(at, "expected the path of a node inside the prefab, relative to its root, found " +
                          FoundText(json(path)) + ", which names no node of " + QuoteText(root.Path(), 200));
            continue;
        }
        Keys(*target, patch, at, NodeKind::Patch);
    }
}

}  // namespace engine
