// SPDX-License-Identifier: MIT
#include "tests/support/DrawnScene.h"

#include <cstdlib>

#include "app/Register.h"

namespace testing_support {

DrawnScene::Opened DrawnScene::OpenWindow(int width, int height) {
    if (!std::getenv("DISPLAY")) {
        error = "no display";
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

}  // namespace testing_support
