// SPDX-License-Identifier: MIT
// What the browser build's page (and its tests) may ask of the running game: a small state report and the
// settings store. Built only for the browser.
#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/DebugDraw.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugLines.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/granny/Granny.h"
#include "game/objects/ActionObject.h"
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
#if defined(__EMSCRIPTEN_PTHREADS__)
    state["threads"] = true;
#else
    state["threads"] = false;
#endif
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
    if (scene) {
        if (const auto* granny = scene->FindFirst<game::Granny>()) {
            const engine::Vec3 position = granny->GetNode().GetTransform().Position();
            state["granny"] = {{"x", position.x}, {"y", position.y}, {"z", position.z}};
        }
        const auto& nav = const_cast<engine::Scene*>(scene)->System<engine::NavMeshSystem>();
        state["navPolygons"] = nav.PolygonCount();
    }
    if (scene) {
        // The action objects no longer on offer: those the cat has acted on.
        nlohmann::json acted = nlohmann::json::array();
        for (const auto* object : scene->FindAll<game::ActionObject>())
            if (object->activated) acted.push_back(object->GetNode().Name());
        state["acted"] = acted;
    }
    nlohmann::json prefs = nlohmann::json::object();
    for (const auto& [key, value] : engine::Prefs::All()) prefs[key] = value;
    state["prefs"] = prefs;
    Reply() = state.dump();
    return Reply().c_str();
}

// The navigation path between two nodes of the scene (their paths, such as "/House/RoutinePoints/Window"),
// as JSON: its status and corners; an "error" when a node is missing.
EMSCRIPTEN_KEEPALIVE const char* gp_web_nav_path(const char* from, const char* to) {
    nlohmann::json reply;
    auto* scene = const_cast<engine::Scene*>(app::WebScene());
    const engine::Node* a = scene ? scene->Find(from) : nullptr;
    const engine::Node* b = scene ? scene->Find(to) : nullptr;
    if (!a || !b) {
        reply["error"] = std::string("no node at ") + (a ? to : from);
    } else {
        engine::NavPath path;
        const auto status = scene->System<engine::NavMeshSystem>().FindPath(
            a->GetTransform().Position(), b->GetTransform().Position(), path);
        reply["status"] = status == engine::NavPathStatus::Complete  ? "complete"
                          : status == engine::NavPathStatus::Partial ? "partial"
                                                                     : "invalid";
        reply["length"] = path.Length();
        nlohmann::json corners = nlohmann::json::array();
        for (const engine::Vec3& c : path.corners) corners.push_back({c.x, c.y, c.z});
        reply["corners"] = corners;
    }
    Reply() = reply.dump();
    return Reply().c_str();
}

// What the debug view draws of the navigation mesh (the mesh's drawing and the agents' ways), and whether the
// view is on, as JSON.
EMSCRIPTEN_KEEPALIVE const char* gp_web_nav_debug() {
    nlohmann::json reply;
    auto* scene = const_cast<engine::Scene*>(app::WebScene());
    engine::DebugDrawList drawn;
    if (scene) scene->System<engine::NavMeshSystem>().DebugDraw(drawn);
    reply["shown"] = engine::DebugLines::IsEnabled();
    reply["lines"] = drawn.lines.size();
    reply["triangles"] = drawn.triangles.size();
    Reply() = reply.dump();
    return Reply().c_str();
}

// Puts the cat at (x, y, z) facing `yaw` degrees about the vertical, its view level: a fixed spot to act
// from.
EMSCRIPTEN_KEEPALIVE int gp_web_place_cat(float x, float y, float z, float yaw) {
    const engine::Scene* scene = app::WebScene();
    auto* cat = scene ? scene->FindFirst<game::FirstPersonController>() : nullptr;
    if (!cat) return 0;
    cat->GetNode().GetTransform().SetPositionAndRotation(engine::Vec3{x, y, z},
                                                         engine::EulerDegrees(0.0f, yaw, 0.0f));
    return 1;
}

// Where a node of the scene shows on the screen, in pixels from the bottom-left corner, as JSON.
EMSCRIPTEN_KEEPALIVE const char* gp_web_screen_point(const char* path) {
    nlohmann::json reply;
    const engine::Scene* scene = app::WebScene();
    const engine::Node* node = scene ? scene->Find(path) : nullptr;
    const engine::Camera* camera = engine::Camera::Main();
    if (!node || !camera) {
        reply["error"] = node ? "no camera" : std::string("no node at ") + path;
    } else {
        const engine::Vec3 p = camera->WorldToScreenPoint(node->GetTransform().Position());
        reply = {{"x", p.x}, {"y", p.y}, {"depth", p.z}};
    }
    Reply() = reply.dump();
    return Reply().c_str();
}

// Stores one setting and flushes the store; 1 when the flush succeeded.
EMSCRIPTEN_KEEPALIVE int gp_web_set_pref(const char* key, int value) {
    engine::Prefs::SetInt(key, value);
    return engine::Prefs::Flush() ? 1 : 0;
}
}
