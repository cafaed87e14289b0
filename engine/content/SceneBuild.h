// SPDX-License-Identifier: MIT
#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/content/SceneLoader.h"
#include "engine/scene/FieldTable.h"

namespace engine {

// One build of content into a scene, for SceneLoader: the walk over the files, the errors found, and the
// reference fields waiting for the second pass. Internal to the content module.
class SceneBuild {
public:
    SceneBuild(SceneLoader& loader, SceneLoaderLimits limits, Scene& scene, std::vector<std::string>& errors);

    // A place in a content file: the file and a JSON pointer into it.
    struct Place {
        const std::string* file = nullptr;
        std::string pointer;
        Place Child(std::string_view token) const;
        Place Child(std::size_t index) const { return Child(std::to_string(index)); }
    };

    // The three kinds of file a build starts from.
    void Scene(const std::string& file);
    void Prefab(const std::string& name);
    void Part(const std::string& name);
    // Absolute paths that name no node are not errors (a prefab or part checked on its own).
    void AllowOutsidePaths() { _allowOutsidePaths = true; }
    // The second pass: resolves every reference field. True when the whole build had no error.
    bool Finish();

    // What a field's loader sees: node lookup from the component's node, and errors at the field's place
    // (held until Keep, so that a check on its own can drop those about paths that leave the file).
    class Context final : public FieldContext {
    public:
        Context(SceneBuild& build, Node* base, Place place);
        Node* FindNode(std::string_view path) override;
        void Error(std::string message) override;
        void PushPlace(std::string_view token) override;
        void PopPlace() override;
        // An absolute path named no node.
        bool MissedOutsidePath() const { return _missedOutside; }
        // Reports the errors held (keep) or drops them.
        void Finish(bool keep);

    private:
        SceneBuild& _build;
        Node* _base;                                       // relative paths start here
        std::vector<Place> _places;                        // the field's place, then the parts stepped into
        std::vector<std::pair<Place, std::string>> _held;  // errors not yet reported
        bool _missedOutside = false;
    };

    void Error(const Place& place, std::string message);
    // The node at `path`: absolute from the scene root, or relative to `base` ("Arm/Hand", "../Door").
    Node* FindNode(Node* base, std::string_view path) const;

private:
    struct PendingReference {
        Component* component;
        const Field* field;
        const nlohmann::json* value;
        Place place;
    };
    enum class NodeKind { Plain, Instance, Patch };

    const SceneLoader::Document* OpenFile(const std::string& file, const Place& from,
                                          const std::string& what);
    bool Enter(const std::string& file, const Place& from, const std::string& what);
    void Leave() { _stack.pop_back(); }

    void SceneShaped(const SceneLoader::Document& document);
    void NodeList(const nlohmann::json& list, const Place& place, Node* parent);
    Node* BuildNode(const nlohmann::json& j, const Place& place, Node* parent);
    Node* Instance(const nlohmann::json& j, const Place& place, Node* parent);
    void Include(const nlohmann::json& j, const Place& place, Node* parent);
    void Keys(Node& node, const nlohmann::json& j, const Place& place, NodeKind kind);
    void Layer(Node& node, const nlohmann::json& j, const Place& place);
    void TransformKeys(Node& node, const nlohmann::json& j, const Place& place);
    void Components(Node& node, const nlohmann::json& list, const Place& place);
    void Fields(Component& component, const nlohmann::json& fields, const Place& place);
    void FieldOverrides(Node& node, const nlohmann::json& j, const Place& place);
    void Overrides(Node& root, const nlohmann::json& j, const Place& place);
    void Resolve(const PendingReference& pending);

    SceneLoader* _loader;
    SceneLoaderLimits _limits;
    engine::Scene* _scene;
    std::vector<std::string>* _errors;
    std::unordered_set<std::string> _reported;  // a prefab used many times reports each error once
    std::vector<std::string> _stack;            // files being built, outermost first (include cycles)
    std::vector<PendingReference> _pending;     // reference fields, in file order
    std::map<std::pair<const Component*, const Field*>, std::size_t> _pendingIndex;  // an override replaces
    std::string _topFile;  // the file the build started from
    int _nodeCount = 0;
    bool _tooManyNodes = false;
    bool _allowOutsidePaths = false;
    bool _failed = false;
};

}  // namespace engine
