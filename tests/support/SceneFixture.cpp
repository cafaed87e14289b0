// SPDX-License-Identifier: MIT
#include "tests/support/SceneFixture.h"

#include "app/Register.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"

namespace testing_support {

// Runs an engine without a window on a temporary settings folder, its frames advanced by the step
// calls. The constructor points the paths and the settings store at that folder before the engine
// exists, then loads the built scene as "Test". The input helpers queue events on the shared
// current input for a later frame, so a test queues first and steps afterwards.
SceneFixture::SceneFixture(std::function<void(engine::Scene&)> build, std::uint64_t seed, float step) {
    app::RegisterAllComponents();
    engine::Paths::SetDataDir(_dataDir.Path());
    engine::Prefs::Open(_dataDir.Path());
    _source.Add("Test", std::move(build));
    engine::EngineConfig config;
    config.headless = true;
    config.fixedStep = step;
    config.seed = seed;
    _engine = std::make_unique<engine::Engine>(_source, config);
    _engine->Scenes().SetBuildList({"Test"});
    _engine->Scenes().LoadNow("Test");
}

SceneFixture::SceneFixture() : SceneFixture([](engine::Scene&) {}) {}

SceneFixture::~SceneFixture() {
    // The engine goes first, so that anything its teardown runs still finds the settings store
    // open and the data folder set.
    _engine.reset();
    engine::Prefs::Shutdown();
    engine::Paths::SetDataDir({});
}

void SceneFixture::AddScene(const std::string& name, std::function<void(engine::Scene&)> build) {
    _source.Add(name, std::move(build));
    // The new name goes at the end, so "Test" and the scenes added earlier keep their places in
    // the list.
    auto list = _engine->Scenes().BuildList();
    list.push_back(name);
    _engine->Scenes().SetBuildList(list);
}

void SceneFixture::Step(int frames) {
    for (int i = 0; i < frames; ++i) _engine->Frame();
}

void SceneFixture::StepSeconds(float seconds) {
    // The small margin stops accumulated rounding from costing an extra frame. At 1/60 a step,
    // 0.05 seconds takes 3 frames, and so does 0.04, since a part frame rounds up.
    const double end = engine::Time::Now() + seconds - 1e-5;
    while (engine::Time::Now() < end) _engine->Frame();
}

void QueueTouch(engine::TouchPhase phase, int id, engine::Vec2 position) {
    engine::InputEvent event;
    event.kind = engine::InputEvent::Kind::Touch;
    event.touchPhase = phase;
    event.id = id;
    event.position = position;
    engine::Input::Current().Queue(event);
}

void SceneFixture::Touch(engine::TouchPhase phase, int id, engine::Vec2 position) {
    QueueTouch(phase, id, position);
}

void SceneFixture::Key(const std::string& name, bool down) {
    engine::InputEvent event;
    event.kind = engine::InputEvent::Kind::Key;
    event.key = name;
    event.down = down;
    engine::Input::Current().Queue(event);
}

void SceneFixture::Pointer(bool press, engine::Vec2 position) {
    engine::InputEvent event;
    event.kind = press ? engine::InputEvent::Kind::PointerPress : engine::InputEvent::Kind::PointerRelease;
    event.position = position;
    engine::Input::Current().Queue(event);
}

void SceneFixture::CancelPointer() {
    engine::InputEvent event;
    event.kind = engine::InputEvent::Kind::PointerCancel;
    engine::Input::Current().Queue(event);
}

}  // namespace testing_support
