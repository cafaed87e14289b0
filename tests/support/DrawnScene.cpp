// SPDX-License-Identifier: MIT
#include "tests/support/DrawnScene.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/Register.h"
#include "engine/render/Camera.h"

namespace testing_support {

// Opens a real window with a renderer on it, then runs a code-built scene at 60 steps a second and
// draws it there. Open chains the two stages and stops at the first that is not Ready. Load reads
// the window's size, so OpenWindow has to succeed before it. Failures come back as an Opened
// value, with the reason left in error.
DrawnScene::Opened DrawnScene::OpenWindow(int width, int height) {
    if (!std::getenv("DISPLAY")) {
        error = "no display: the picture tests run under xvfb-run";
        return Opened::NoWindow;
    }
    app::RegisterAllComponents();
    engine::WindowConfig config;
    config.width = width;
    config.height = height;
    config.vsync = false;
    window = engine::Window::Open(config, error);
    if (!window) return Opened::NoWindow;
    renderer = engine::Renderer::Create(error);
    return renderer ? Opened::Ready : Opened::Failed;
}

DrawnScene::Opened DrawnScene::Load(const std::string& name, engine::CodeSceneSource::Builder build,
                                    bool drawEachFrame) {
    runner.reset();  // one scene's engine at a time
    source.Add(name, std::move(build));
    engine::EngineConfig config;
    config.headless = false;
    config.fixedStep = 1.0 / 60.0;
    config.screenSize = window->DrawableSize();
    runner = std::make_unique<engine::Engine>(source, config);
    if (drawEachFrame) {
        // The hook holds this object's address and reads the size again on each frame, so a
        // DrawnScene has to stay where it is while its engine runs.
        runner->AddStepHook(engine::FrameStep::Render,
                            [this] { renderer->Render(runner->GetScene(), window->DrawableSize()); });
    }
    if (runner->Scenes().LoadNow(name)) return Opened::Ready;
    error = "the scene " + name + " did not load";
    return Opened::Failed;
}

DrawnScene::Opened DrawnScene::Open(const std::string& name, engine::CodeSceneSource::Builder build,
                                    int width, int height, bool drawEachFrame) {
    const Opened opened = OpenWindow(width, height);
    return opened == Opened::Ready ? Load(name, std::move(build), drawEachFrame) : opened;
}

float LuminanceAt(const std::vector<std::uint8_t>& pixels, engine::Vec2 size, engine::Vec3 world) {
    const engine::Vec3 screen = engine::Camera::Main()->WorldToScreenPoint(world);
    const bool inView =
        screen.z > 0.0f && screen.x > 2 && screen.x < size.x - 2 && screen.y > 2 && screen.y < size.y - 2;
    EXPECT_TRUE(inView) << "off screen";
    // EXPECT_TRUE records the failure but does not return, so leave here before an outside
    // position is turned into an index.
    if (!inView) return 0.0f;
    // Both coordinates lose their fraction before the row is multiplied, and a pixel takes four
    // bytes: at width 640, point (10.7, 3.2) starts at (3 * 640 + 10) * 4 = 7720.
    const auto i = (static_cast<std::size_t>(screen.y) * static_cast<std::size_t>(size.x) +
                    static_cast<std::size_t>(screen.x)) *
                   4;
    return 0.2126f * pixels[i] + 0.7152f * pixels[i + 1] + 0.0722f * pixels[i + 2];
}

}  // namespace testing_support
