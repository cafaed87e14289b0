// SPDX-License-Identifier: MIT
#include "tests/support/ShotRig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/scene/Scene.h"

namespace testing_support {

// Opens a window with a renderer and hooks drawing into an engine's Render step, for tests that
// make pictures. Open has to succeed first, since the rest use its window or renderer. Draw keeps
// the scene's own cameras and creates the UI overlay, while Watch puts one fixed camera in their
// place. SaveIfAsked then writes the picture out.
bool ShotRig::Open(std::string& skip, int width, int height) {
    if (!std::getenv("DISPLAY")) {
        skip = "no display: pictures are drawn under xvfb-run";
        return false;
    }
    engine::WindowConfig config;
    config.width = width;
    config.height = height;
    config.vsync = false;
    std::string error;
    _window = engine::Window::Open(config, error);
    if (!_window) {
        skip = "no GL window: " + error;
        return false;
    }
    _renderer = engine::Renderer::Create(error);
    if (!_renderer) {
        skip = "no renderer: " + error;
        return false;
    }
    return true;
}

void ShotRig::Draw(engine::Engine& engine) {
    // The scene is asked for on each frame, so a scene the engine loads later is drawn too.
    engine.AddStepHook(engine::FrameStep::Render,
                       [this, &engine] { _renderer->Render(engine.GetScene(), ViewportSize()); });
    std::string error;
    _canvases =
        engine::UiOverlay::Create([&engine]() -> const engine::Scene& { return engine.GetScene(); }, error);
    EXPECT_NE(_canvases, nullptr) << error;
}

void ShotRig::Watch(engine::Engine& engine, engine::Vec3 eye, engine::Vec3 target, float fieldOfView) {
    engine::Scene& scene = engine.GetScene();
    engine.AddStepHook(engine::FrameStep::Render,
                       [this, &scene] { _renderer->Render(scene, ViewportSize()); });
    for (engine::CameraBrain* brain : scene.FindAll<engine::CameraBrain>()) brain->SetEnabled(false);
    // This has to run before the shot camera is created, or the loop would switch that one off as
    // well.
    for (engine::Camera* camera : scene.FindAll<engine::Camera>()) camera->GetNode().SetActive(false);
    engine::Node& shot = scene.CreateNode("ShotCamera");
    shot.SetTag("MainCamera");
    shot.GetTransform().SetPosition(eye);
    shot.GetTransform().SetRotation(engine::LookRotation(target - eye));
    shot.AddComponent<engine::Camera>().fieldOfView = fieldOfView;
}

void ShotRig::SaveIfAsked(const std::string& name) {
    const char* dir = std::getenv("GINGERPAW_SHOT_DIR");
    // Only an unset variable skips the write. With "shots" as the folder and "house" as the name,
    // the file is shots/house.png.
    if (!dir) return;
    std::string error;
    EXPECT_TRUE(_renderer->WriteScreenshot(std::filesystem::path(dir) / (name + ".png"), error)) << error;
}

}  // namespace testing_support
