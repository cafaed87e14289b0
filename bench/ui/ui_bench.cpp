// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include "engine/core/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/CodeSceneSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiText.h"
#include "tests/ui/PlayHud.h"

namespace {

// A headless engine holding the play screen's canvas at 1280x720.
struct HudFixture {
    engine::CodeSceneSource source;
    std::unique_ptr<engine::Engine> engine;
    ui_test::PlayHud hud;

    HudFixture() {
        source.Add("Hud", [this](engine::Scene& scene) { hud = ui_test::BuildPlayHud(scene, true); });
        engine::EngineConfig config;
        config.fixedStep = 1.0 / 60.0;
        engine = std::make_unique<engine::Engine>(source, config);
        engine->Scenes().LoadNow("Hud");
        engine->Frame();
    }
};

// Building the whole play screen's shapes for one frame: layout of every rectangle, icons and text, at the
// player's text size in percent (larger text is fitted to each label's rectangle).
void BM_BuildDrawList_PlayHud(benchmark::State& state) {
    HudFixture f;
    engine::Font::Default();
    engine::UiText::SetTextScale(static_cast<float>(state.range(0)) / 100.0f);
    engine::UiPrimitives list;
    for (auto _ : state) {
        list.Clear();
        engine::BuildDrawList(f.engine->GetScene(), list);
        benchmark::DoNotOptimize(list.Items().data());
    }
    state.counters["shapes"] = static_cast<double>(list.Items().size());
    engine::UiText::SetTextScale(1.0f);
}
BENCHMARK(BM_BuildDrawList_PlayHud)->Arg(100)->Arg(150);

// The graphic ray cast the touch look makes for each new finger, over the play screen.
void BM_GraphicRaycast_PlayHud(benchmark::State& state) {
    HudFixture f;
    const engine::Vec2 point{1100.0f, 133.0f};  // on the jump button
    for (auto _ : state) {
        auto hits = engine::RaycastAll(f.engine->GetScene(), point);
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK(BM_GraphicRaycast_PlayHud);

// A whole headless frame with two fingers held on the stick and the jump button.
void BM_Frame_PlayHudTwoFingers(benchmark::State& state) {
    HudFixture f;
    auto touch = [](engine::TouchPhase phase, int id, engine::Vec2 at) {
        engine::InputEvent e;
        e.kind = engine::InputEvent::Kind::Touch;
        e.touchPhase = phase;
        e.id = id;
        e.position = at;
        engine::Input::Current().Queue(e);
    };
    touch(engine::TouchPhase::Began, 1, {193.0f, 180.0f});
    touch(engine::TouchPhase::Began, 2, {1153.0f, 133.0f});
    f.engine->Frame();
    float x = 0.0f;
    for (auto _ : state) {
        x = x > 60.0f ? 0.0f : x + 1.0f;
        touch(engine::TouchPhase::Moved, 1, {193.0f + x, 180.0f});
        f.engine->Frame();
    }
    benchmark::DoNotOptimize(f.hud.stick->value);
}
BENCHMARK(BM_Frame_PlayHudTwoFingers);

// Laying out a wrapped two-line instruction.
void BM_TextLayout_Instruction(benchmark::State& state) {
    const auto font = engine::Font::Default();
    if (!font) {
        state.SkipWithError("no font installed");
        return;
    }
    std::vector<engine::PlacedGlyph> glyphs;
    const engine::Rect box{{0.0f, 0.0f}, {420.0f, 120.0f}};
    for (auto _ : state) {
        glyphs.clear();
        font->Layout("Push the flower pot off the shelf, then hide in the box!", 28.0f, box,
                     engine::TextAlignment::MiddleCenter, true, glyphs);
        benchmark::DoNotOptimize(glyphs.data());
    }
}
BENCHMARK(BM_TextLayout_Instruction);

}  // namespace
