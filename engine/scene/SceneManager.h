// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;

// Builds a scene's content into the Scene by name: the JSON content loader in the game, code in tests.
// Returns false with every problem in `errors` ("file:/pointer: expected ..., found ...").
class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual bool Build(std::string_view name, Scene& scene, std::vector<std::string>& errors) = 0;
};

// The build list and scene changes. A load asked for during a frame happens at its end (the End of frame
// step): the scene's nodes go (long-lived ones stay), its systems are dropped, and the new content is built
// and created.
class SceneManager {
public:
    SceneManager(Scene& scene, SceneSource& source) : _scene(&scene), _source(&source) {}

    static SceneManager* Current() { return _current; }
    void MakeCurrent() { _current = this; }

    // Scene names in build order; a scene's build index is its place here.
    void SetBuildList(std::vector<std::string> names) { _buildList = std::move(names); }
    const std::vector<std::string>& BuildList() const { return _buildList; }
    int BuildIndexOf(std::string_view name) const;

    // Asks for a load at the end of this frame. The last request of a frame wins.
    void LoadScene(std::string_view name);
    void LoadScene(int buildIndex);
    bool HasPendingLoad() const { return _pending.has_value(); }

    // Loads now (start-up, tests). False, with the errors logged, when the source could not build it.
    bool LoadNow(std::string_view name);
    // The End of frame step: carries out a pending load. Returns false when it failed.
    bool ApplyPending();

    const std::string& ActiveSceneName() const;
    int ActiveSceneIndex() const;
    const std::vector<std::string>& LastErrors() const { return _lastErrors; }
    // How many loads finished (a test can wait for one).
    int LoadCount() const { return _loadCount; }

private:
    static inline SceneManager* _current = nullptr;
    Scene* _scene;
    SceneSource* _source;
    std::vector<std::string> _buildList;
    std::optional<std::string> _pending;
    std::vector<std::string> _lastErrors;
    int _loadCount = 0;
};

}  // namespace engine
