// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/BuildList.h"
#include "engine/content/SceneLoader.h"
#include "engine/scene/SceneManager.h"

namespace engine {

// The game's scenes from content files: the build list names them, SceneLoader builds them. A scene that does
// not build leaves nothing behind (no half-built scene runs) and its errors go to the scene manager.
class JsonSceneSource final : public SceneSource {
public:
    explicit JsonSceneSource(ContentFiles& files, SceneLoaderLimits limits = {});

    // Reads the layer table and the build list. False with every problem in `errors`.
    bool Open(std::vector<std::string>& errors);
    // Builds every scene of the build list into a scratch scene, as a start-up check. False with every error,
    // each once (an error in a prefab or part is met again in every scene that uses it).
    bool CheckAll(std::vector<std::string>& errors);

    const BuildList& Scenes() const { return _buildList; }
    SceneLoader& Loader() { return _loader; }

    bool Build(std::string_view name, Scene& scene, std::vector<std::string>& errors) override;

private:
    ContentFiles* _files;
    SceneLoader _loader;
    BuildList _buildList;
};

}  // namespace engine
