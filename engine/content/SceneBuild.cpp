// SPDX-License-Identifier: MIT
#include "engine/content/SceneBuild.h"

#include <algorithm>

#include "engine/content/ContentJson.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
using nlohmann::json;

// Walks parsed content files and builds their nodes into a scene, noting a problem and going on
// where it can, so that one run shows many errors. Scene, Part and Prefab set the top file, push
// it with Enter, open and walk it, and pop it with Leave. NodeList passes plain entries to
// BuildNode, which creates a node and lets Keys apply its JSON; Keys calls NodeList again for the
// children. A Place goes along with each step, so that an error can name its file and pointer.
constexpr const char* kNodeKeys = "name, tag, layer, active, transform, components, children";
constexpr const char* kInstanceKeys =
    "prefab, name, tag, layer, active, transform, components, fields, children, overrides";
constexpr const char* kPatchKeys = "tag, layer, active, transform, components, fields, children";

// Compares whole entries of the list, split at ", ", so "act" does not match "active". The key
// lists double as the text shown in error messages, so their separator must stay exactly a comma
// and one space.
bool IsKeyOf(std::string_view key, std::string_view list) {
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find(", ", start);
        if (end == std::string_view::npos) end = list.size();
        if (list.substr(start, end - start) == key) return true;
        start = end + 2;
    }
    return false;
}

std::string Quoted(std::string_view text) {
    return FoundText(json(std::string(text)));
}
}  // namespace

SceneBuild::SceneBuild(SceneLoader& loader, SceneLoaderLimits limits, engine::Scene& scene,
                       std::vector<std::string>& errors)
    : _loader(&loader), _limits(limits), _scene(&scene), _errors(&errors) {}

SceneBuild::Place SceneBuild::Place::Child(std::string_view token) const {
    Place child{file, pointer};
    child.pointer += '/';
    child.pointer += PointerToken(token);
    return child;
}

// Marks the build as failed even when the line was reported before. Lines are compared in full,
// file and pointer included, so the same message at two places is listed twice. A place without a
// file counts as the top file.
void SceneBuild::Error(const Place& place, std::string message) {
    _failed = true;
    std::string line = _loader->Files().ErrorAt(place.file ? *place.file : _topFile, place.pointer, message);
    if (_reported.insert(line).second) _errors->push_back(std::move(line));
}

// Follows the path one part at a time and gives null as soon as a child or parent is missing. From
// `base`, "Arm/../Door" goes to the child Arm, back to `base`, then to its child Door. Empty and
// "." parts stay where they are, but a wholly empty path names no node. A leading slash hands the
// path to the scene, and `base` is not used.
Node* SceneBuild::FindNode(Node* base, std::string_view path) const {
    if (path.empty()) return nullptr;
    if (path.front() == '/') return _scene->Find(path);
    Node* current = base;
    while (current && !path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        current = part == ".." ? current->Parent() : current->FindChild(part);
    }
    return current;
}

// Null means the error is already reported. A missing file is an error at the place that asked for
// it; a file without usable JSON is an error at its own root.
const SceneLoader::Document* SceneBuild::OpenFile(const std::string& file, const Place& from,
                                                  const std::string& what) {
    const SceneLoader::Document& document = _loader->Open(file);
    if (document.missing) {
        Error(from,
              "expected " + what + ", found no file " + QuoteText(_loader->Files().DisplayName(file), 200));
        return nullptr;
    }
    if (!document.json) {
        Error(Place{&document.name, ""}, document.error);
        return nullptr;
    }
    return &document;
}

bool SceneBuild::Enter(const std::string& file, const Place& from, const std::string& what) {
    // The chain starts at the first mention of the file, so outer files that are not part of the
    // loop are left out: with s, a, b on the stack, entering a again shows "a > b > a".
    if (const auto first = std::find(_stack.begin(), _stack.end(), file); first != _stack.end()) {
        std::string chain;
        for (auto it = first; it != _stack.end(); ++it) chain += *it + " > ";
        Error(from, "expected " + what + " that does not contain itself, found " + file +
                        ", which is already being built (" + chain + file + ")");
        return false;
    }
    // The top file takes one level itself: with a limit of 2 it can hold one more file, and a
    // third is refused.
    if (static_cast<int>(_stack.size()) >= _limits.maxNesting) {
        Error(from, "expected prefabs and parts nested at most " + std::to_string(_limits.maxNesting) +
                        " deep, found deeper nesting at " + file);
        return false;
    }
    // Pushed only on success, so Leave must be called after a true result and not after a false
    // one, or it would pop another file's entry.
    _stack.push_back(file);
    return true;
}

void SceneBuild::Scene(const std::string& file) {
    _topFile = file;
    const Place top{&_topFile, ""};
    if (!Enter(file, top, "a scene")) return;
    if (const SceneLoader::Document* document = OpenFile(file, top, "a scene file")) SceneShaped(*document);
    Leave();
}

void SceneBuild::Part(const std::string& name) {
    _topFile = SceneLoader::PartFile(name);
    const Place top{&_topFile, ""};
    if (!Enter(_topFile, top, "a part")) return;
    if (const SceneLoader::Document* document = OpenFile(_topFile, top, "a part file"))
        SceneShaped(*document);
    Leave();
}

void SceneBuild::Prefab(const std::string& name) {
    _topFile = SceneLoader::PrefabFile(name);
    const Place top{&_topFile, ""};
    if (!Enter(_topFile, top, "a prefab")) return;
    if (const SceneLoader::Document* document = OpenFile(_topFile, top, "a prefab file")) {
        // A prefab file is one node, not a list, so it goes straight to BuildNode, with no parent.
        BuildNode(*document->json, Place{&document->name, ""}, nullptr);
    }
    Leave();
}

void SceneBuild::SceneShaped(const SceneLoader::Document& document) {
    const Place top{&document.name, ""};
    const json& j = *document.json;
    if (!j.is_object()) {
        Error(top, "expected an object {\"nodes\": [...]}, found " + FoundText(j));
        return;
    }
    // An unknown key is an error, but the nodes are still built, so their own errors show in the
    // same run.
    for (const auto& [key, value] : j.items()) {
        if (key != "nodes")
            Error(top.Child(key), "expected only \"nodes\" at the top of the file, found " + Quoted(key));
    }
    const auto nodes = j.find("nodes");
    if (nodes == j.end()) {
        Error(top, "expected \"nodes\": a list of nodes, found none");
        return;
    }
    NodeList(*nodes, top.Child("nodes"), nullptr);
}

void SceneBuild::NodeList(const json& list, const Place& place, Node* parent) {
    if (!list.is_array()) {
        Error(place, "expected a list of nodes, found " + FoundText(list));
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        // Includes are recognised only here, as entries of a list. Elsewhere "include" is just an
        // unknown node key.
        if (entry.is_object() && entry.contains("include")) {
            Include(entry, place.Child(i), parent);
        } else {
            BuildNode(entry, place.Child(i), parent);
        }
    }
}

Node* SceneBuild::BuildNode(const json& j, const Place& place, Node* parent) {
    if (!j.is_object()) {
        Error(place, "expected a node (an object with a \"name\"), found " + FoundText(j));
        return nullptr;
    }
    // Once the limit is passed, the rest of the walk creates no nodes here and adds no further
    // errors about the count.
    if (_tooManyNodes) return nullptr;
    if (j.contains("prefab")) return Instance(j, place, parent);
    // Counts before comparing: with a limit of 3, the fourth node makes the count 4 and is
    // refused. The count runs over the whole build, not per file.
    if (++_nodeCount > _limits.maxNodes) {
        _tooManyNodes = true;
        Error(place,
              "expected at most " + std::to_string(_limits.maxNodes) + " nodes in one build, found more");
        return nullptr;
    }
    const auto name = j.find("name");
    // A missing name is reported, yet the node is still created as "Node", so that its other keys
    // and its children are checked too.
    if (name == j.end()) Error(place, "expected a node with a \"name\", found none");
    Node& node = _scene->CreateNode("Node", parent);
    Keys(node, j, place, NodeKind::Plain);
    return &node;
}

void SceneBuild::Keys(Node& node, const json& j, const Place& place, NodeKind kind) {
    if (!j.is_object()) {
        Error(place,
              "expected an object of node keys (" + std::string(kPatchKeys) + "), found " + FoundText(j));
        return;
    }
    // The kind of node decides which keys are allowed. Keys outside the list are reported, and the
    // walk goes on with the rest.
    const char* allowed = kind == NodeKind::Plain      ? kNodeKeys
                          : kind == NodeKind::Instance ? kInstanceKeys
                                                       : kPatchKeys;
    for (const auto& [key, value] : j.items()) {
        if (!IsKeyOf(key, allowed)) {
            Error(place.Child(key), "expected a key of " +
                                        std::string(kind == NodeKind::Patch ? "an override" : "a node") +
                                        " (" + allowed + "), found " + Quoted(key));
        }
    }
    // A fixed order, whatever the file's: the node's own components are created before its children's.
    if (const auto it = j.find("name"); it != j.end()) {
        const json& name = *it;
        if (!name.is_string() || name.get_ref<const std::string&>().empty() ||
            name.get_ref<const std::string&>().find('/') != std::string::npos) {
            Error(place.Child("name"), "expected a name (a string without \"/\"), found " + FoundText(name));
        } else {
            node.SetName(name.get<std::string>());
        }
    }
    if (const auto it = j.find("tag"); it != j.end()) {
        if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
            Error(place.Child("tag"), "expected a tag (a string), found " + FoundText(*it));
        } else {
            node.SetTag(it->get<std::string>());
        }
    }
    if (const auto it = j.find("layer"); it != j.end()) Layer(node, *it, place.Child("layer"));
    if (const auto it = j.find("active"); it != j.end()) {
        if (!it->is_boolean()) {
            Error(place.Child("active"), "expected true or false, found " + FoundText(*it));
        } else {
            node.SetActive(it->get<bool>());
        }
    }
    if (const auto it = j.find("transform"); it != j.end())
        TransformKeys(node, *it, place.Child("transform"));
    if (const auto it = j.find("components"); it != j.end()) Components(node, *it, place.Child("components"));
    // A plain node's "fields" was already reported as an unknown key above, so it is not read
    // here.
    if (kind != NodeKind::Plain) {
        if (const auto it = j.find("fields"); it != j.end()) FieldOverrides(node, *it, place.Child("fields"));
    }
    if (const auto it = j.find("children"); it != j.end()) NodeList(*it, place.Child("children"), &node);
    // Overrides come last, when the instance's own keys and added children have been applied.
    if (kind == NodeKind::Instance) {
        if (const auto it = j.find("overrides"); it != j.end())
            Overrides(node, *it, place.Child("overrides"));
    }
}

void SceneBuild::Layer(Node& node, const json& j, const Place& place) {
    if (j.is_number_integer()) {
        // An unsigned value is compared as unsigned, since a huge one read as long long could turn
        // negative. The conversion below is exact because the value is known to be in range by
        // then.
        const bool inRange = j.is_number_unsigned()
                                 ? j.get<unsigned long long>() < Layers::kCount
                                 : j.get<long long>() >= 0 && j.get<long long>() < Layers::kCount;
        if (inRange) {
            node.SetLayer(static_cast<int>(j.get<long long>()));
            return;
        }
    } else if (j.is_string()) {
        if (const auto layer = Layers::FromName(j.get_ref<const std::string&>())) {
            node.SetLayer(*layer);
            return;
        }
    }
    // Reached by each failure alike: a number out of range, an unknown name or another type.
    // Layers without a name are left out of the list.
    std::string names;
    for (int i = 0; i < Layers::kCount; ++i) {
        if (Layers::NameOf(i).empty()) continue;
        names += (names.empty() ? "" : ", ") + Quoted(Layers::NameOf(i));
    }
    Error(place, "expected a layer number 0 to 31 or a layer name (" + names + "), found " + FoundText(j));
}

void SceneBuild::TransformKeys(Node& node, const json& j, const Place& place) {
    if (!j.is_object()) {
        Error(place, "expected {\"position\", \"rotation\", \"scale\"}, found " + FoundText(j));
        return;
    }
    Transform& transform = node.GetTransform();
    for (const auto& [key, value] : j.items()) {
        const Place at = place.Child(key);
        // Each key gets its own context, so errors from its loader are held at that key's place
        // until Finish reports them.
        Context context(*this, &node, at);
        if (key == "position") {
            Vec3 position{0.0f};
            // The value is loaded into a local first, so one that fails to load leaves the
            // transform as it was. Rotation and scale work the same way.
            if (FieldTraits<Vec3>::Load(value, position, context)) transform.SetLocalPosition(position);
        } else if (key == "rotation") {
            Quat rotation = kIdentity;
            if (FieldTraits<Quat>::Load(value, rotation, context)) transform.SetLocalRotation(rotation);
        } else if (key == "scale") {
            Vec3 scale{1.0f};
            float uniform = 1.0f;
            // Scale may be a single number for all axes, so 2 needs no list; anything else must
            // load as a vector.
            if (value.is_number()) {
                if (FieldTraits<float>::Load(value, uniform, context)) transform.SetLocalScale(Vec3{uniform});
            } else if (FieldTraits<Vec3>::Load(value, scale, context)) {
                transform.SetLocalScale(scale);
            }
        } else {
            Error(at, "expected a transform key (position, rotation, scale), found " + Quoted(key));
        }
        context.Finish(true);
    }
}

}  // namespace engine
