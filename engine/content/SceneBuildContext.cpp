// SPDX-License-Identifier: MIT
#include "engine/content/SceneBuild.h"

namespace engine {

// Holds back the messages raised while one field loads, each with the place that was current then,
// until Finish passes them to the build or drops them.
SceneBuild::Context::Context(SceneBuild& build, Node* base, Place place) : _build(build), _base(base) {
    _places.push_back(std::move(place));
}

Node* SceneBuild::Context::FindNode(std::string_view path) {
    Node* node = _build.FindNode(_base, path);
    // Only a failed lookup of an absolute path counts: "/House/Door" sets the flag, "../Door" does
    // not.
    if (!node && !path.empty() && path.front() == '/') _missedOutside = true;
    return node;
}

void SceneBuild::Context::Error(std::string message) {
    _held.emplace_back(_places.back(), std::move(message));
}

void SceneBuild::Context::PushPlace(std::string_view token) {
    _places.push_back(_places.back().Child(token));
}

void SceneBuild::Context::PopPlace() {
    // The place given to the constructor stays on the stack, so back() is valid even after one pop
    // too many.
    if (_places.size() > 1) _places.pop_back();
}

void SceneBuild::Context::Finish(bool keep) {
    if (keep) {
        for (auto& [place, message] : _held) _build.Error(place, std::move(message));
    }
    _held.clear();
}

}  // namespace engine
