// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/scene/SceneManager.h"

namespace engine {

// Scenes built by code, by name: tests and tools that need a scene without a content file.
class CodeSceneSource final : public SceneSource {
public:
    using Builder = std::function<void(Scene&)>;

    void Add(std::string name, Builder builder) { _builders[std::move(name)] = std::move(builder); }

    bool Build(std::string_view name, Scene& scene, std::vector<std::string>& errors) override {
        const auto it = _builders.find(std::string(name));
        if (it == _builders.end()) {
            errors.push_back("scene: no scene named \"" + std::string(name) + "\"");
            return false;
        }
        it->second(scene);
        return true;
    }

private:
    std::map<std::string, Builder> _builders;
};

}  // namespace engine
