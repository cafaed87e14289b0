// SPDX-License-Identifier: MIT
// What the browser build's page (and its tests) may ask of the running game: a small state report and the
// settings store. Built only for the browser.
#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/player/FirstPersonController.h"

namespace app {
const engine::Scene* WebScene();
}

namespace {
std::string& Reply() {
    static std::string text;
    return text;
}
}  // namespace

extern "C" {

// The scene, the frame, where the cat stands and faces, and the stored settings, as JSON.
EMSCRIPTEN_KEEPALIVE const char* gp_web_state() {
    nlohmann::json state;
    state["frame"] = engine::Time::FrameCount();
    const engine::Scene* scene = app::WebScene();
    state["scene"] = scene ? scene->Name() : "";
    if (scene) {
        if (const auto* cat = scene->FindFirst<game::FirstPersonController>()) {
            const engine::Transform& transform = cat->GetNode().GetTransform();
            const engine::Vec3 position = transform.Position();
            const engine::Vec3 angles = transform.EulerAngles();
            state["cat"] = {{"x", position.x}, {"y", position.y}, {"z", position.z}, {"yaw", angles.y}};
        }
    }
    nlohmann::json prefs = nlohmann::json::object();
    for (const auto& [key, value] : engine::Prefs::All()) prefs[key] = value;
    state["prefs"] = prefs;
    Reply() = state.dump();
    return Reply().c_str();
}

// Stores one setting and flushes the store; 1 when the flush succeeded.
EMSCRIPTEN_KEEPALIVE int gp_web_set_pref(const char* key, int value) {
    engine::Prefs::SetInt(key, value);
    return engine::Prefs::Flush() ? 1 : 0;
}
}
