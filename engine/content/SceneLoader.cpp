// SPDX-License-Identifier: MIT
#include "engine/content/SceneLoader.h"

#include "engine/content/ContentJson.h"
#include "engine/content/SceneBuild.h"

namespace engine {

// Reads and parses content files on demand, keeping each result, and runs one SceneBuild per call
// over them. A build first makes the nodes, then Finish resolves the references and gives the
// result.
SceneLoader::SceneLoader(ContentFiles& files, SceneLoaderLimits limits) : _files(&files), _limits(limits) {}

const SceneLoader::Document& SceneLoader::Open(const std::string& file) {
    if (const auto it = _documents.find(file); it != _documents.end()) return it->second;
    // References to map elements survive later insertions, so a document stays usable while others
    // nested in it are opened. ForgetFiles ends that.
    Document& document = _documents[file];
    document.name = file;
    const std::optional<std::string> text = _files->Read(file);
    if (!text) {
        // A failure is kept like a success: the file is not looked for again until ForgetFiles.
        document.missing = true;
        document.error = "no such file";
    } else {
        document.json = ParseContentJson(*text, document.error);
    }
    return document;
}

bool SceneLoader::BuildScene(std::string_view file, Scene& scene, std::vector<std::string>& errors) {
    SceneBuild build(*this, _limits, scene, errors);
    build.Scene(std::string(file));
    return build.Finish();
}

bool SceneLoader::CheckPrefab(std::string_view name, Scene& scene, std::vector<std::string>& errors) {
    SceneBuild build(*this, _limits, scene, errors);
    // Must be set before Finish, where references are resolved and the setting is consulted.
    build.AllowOutsidePaths();
    build.Prefab(std::string(name));
    return build.Finish();
}

bool SceneLoader::CheckPart(std::string_view name, Scene& scene, std::vector<std::string>& errors) {
    SceneBuild build(*this, _limits, scene, errors);
    build.AllowOutsidePaths();
    build.Part(std::string(name));
    return build.Finish();
}

}  // namespace engine
