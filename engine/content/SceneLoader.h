// SPDX-License-Identifier: MIT
#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentFiles.h"

namespace engine {

class Scene;

// Limits that keep any input, however odd, from running away.
struct SceneLoaderLimits {
    int maxNodes = 200000;  // nodes one build may make
    int maxNesting = 24;    // prefabs and parts inside one another
};

// Builds scenes from content files: a tree of nodes with their components and fields, prefab instances with
// overrides, and shared parts included in place. Every problem is reported as
// "file:/json/pointer: expected ..., found ..." and the build goes on, so that one pass finds them all.
//
// A scene file (scenes/NAME.json) is {"nodes": [NODE, ...]}; a part (parts/NAME.json) has the same shape and
// is spliced into a node list by {"include": "NAME"}; a prefab (prefabs/NAME.json) is one NODE. A NODE:
//   {"name": "Pot", "tag": "ActionObject", "layer": 8 or "Player", "active": true,
//    "transform": {"position": [x, y, z], "rotation": [x, y, z] degrees or [x, y, z, w], "scale": [x, y, z]
//    or s}, "components": [{"type": "Breakable", "enabled": true, "fields": {"minSpeed": 2.0}}], "children":
//    [NODE or {"include": "NAME"}, ...]}
// A prefab instance is a NODE with "prefab": "NAME"; its name, tag, layer, active and transform keys replace
// the prefab root's, its components and children are added to the root, "fields" overrides fields of the
// root's components by type ({"Breakable": {"minSpeed": 3.0}}), and "overrides" patches nodes inside it by
// path ({"Lid/Knob": {"active": false, "fields": {...}}}).
//
// Node and component references are paths, resolved once every node exists: "/House/Kitchen" from the scene
// root, "Lid/Knob" or "../Door" from the node of the component that holds the reference.
class SceneLoader {
public:
    explicit SceneLoader(ContentFiles& files, SceneLoaderLimits limits = {});

    // Builds `file` ("scenes/hello.json") into `scene`. Call between Scene::BeginLoad and Scene::EndLoad, so
    // that OnCreate runs after everything exists (SceneManager does). Returns false with every error added to
    // `errors`; the nodes built so far stay in the scene.
    bool BuildScene(std::string_view file, Scene& scene, std::vector<std::string>& errors);

    // Checks a prefab or a part on its own by building it into `scene` (the checker). References to absolute
    // paths outside it are left to the scenes that use it.
    bool CheckPrefab(std::string_view name, Scene& scene, std::vector<std::string>& errors);
    bool CheckPart(std::string_view name, Scene& scene, std::vector<std::string>& errors);

    // Forgets the files read so far (content changed on disk). Files are read once and kept otherwise.
    void ForgetFiles() { _documents.clear(); }

    ContentFiles& Files() { return *_files; }

    // A read file: its parsed JSON, or why it could not be read.
    struct Document {
        std::string name;  // the file's name under the content root
        std::optional<nlohmann::json> json;
        std::string error;  // "expected ..., found ..." when it could not be parsed
        bool missing = false;
    };
    // The file `file`, read and parsed on first use.
    const Document& Open(const std::string& file);

    static std::string PrefabFile(std::string_view name) { return "prefabs/" + std::string(name) + ".json"; }
    static std::string PartFile(std::string_view name) { return "parts/" + std::string(name) + ".json"; }

private:
    ContentFiles* _files;
    SceneLoaderLimits _limits;
    std::map<std::string, Document, std::less<>> _documents;  // file name -> parsed
};

}  // namespace engine
