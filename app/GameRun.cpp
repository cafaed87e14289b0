// SPDX-License-Identifier: MIT
#include "app/GameRun.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include "app/Register.h"
#include "app/Scenes.h"
#include "app/Soak.h"
#include "app/StartupProfile.h"
#include "app/Warmup.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/platform/GlDriverWarmup.h"
#include "engine/platform/Window.h"
#include "engine/render/Model.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Dump.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/FramePacer.h"
#include "engine/runtime/HashLog.h"
#include "engine/runtime/InputRecorder.h"
#include "engine/runtime/InputScript.h"
#include "engine/runtime/StateHash.h"
#include "engine/scene/Assets.h"
#include "engine/ui/UiOverlay.h"
#include "game/services/LocalAnalytics.h"
#include "game/shell/AutoPlay.h"
#include "game/shell/GameSettings.h"

namespace app {
namespace {
// The sound device lives from the start of the run until after the engine and its scene are gone.
struct AudioSession {
    // A run that is not heard keeps only the sounds' clock (the silent device): sources play and end as they
    // would, and OpenAL, its mixer and its copies of the samples are never started.
    explicit AudioSession(const Options& options) {
        engine::Audio::Open(Heard(options) ? engine::Audio::DeviceKind::Hardware
                                           : engine::Audio::DeviceKind::Silent);
    }
    ~AudioSession() { engine::Audio::Close(); }
    AudioSession(const AudioSession&) = delete;
    AudioSession& operator=(const AudioSession&) = delete;
    static bool Heard(const Options& options) { return !options.headless && !options.mute; }
};

bool ContentFolderHoldsABuildList(const std::filesystem::path& dir) {
    std::error_code error;
    return std::filesystem::is_regular_file(dir / "build_list.json", error);
}

void LogProfile(const Options& options, const StartupProfile& profile) {
    engine::Log::Write(options.startupProfile ? engine::LogLevel::Info : engine::LogLevel::Debug,
                       profile.Line());
}
}  // namespace

std::optional<std::int64_t> LastFrame(const Options& options) {
    std::optional<std::int64_t> last = options.frames;
    if (options.seconds && options.fixedStep > 0.0) {
        const std::int64_t frames =
            std::max<std::int64_t>(1, std::llround(*options.seconds / options.fixedStep));
        last = last ? std::min(*last, frames) : frames;
    }
    return last;
}

bool ReachedLimit(const Options& options) {
    if (const auto last = LastFrame(options); last && engine::Time::FrameCount() >= *last) return true;
    // At real frame time the game clock says when S seconds have passed.
    return options.seconds && options.fixedStep <= 0.0 && engine::Time::Now() >= *options.seconds;
}

namespace {
// One run of the game: what it opened, in the order it opened them (and closes them in reverse). On desktop
// the run loops until it ends; in the browser the page calls Frame once per animation frame, as the browser
// must get its thread back between frames.
struct GameSession {
    explicit GameSession(const Options& given) : options(given) {}

    // Opens everything and loads the first scene; false when the game cannot start.
    bool Start();
    // Runs one frame; false once the run is over (the player quit or the limit was reached).
    bool Frame();
    // The exit code, after the checks of the input script and the dump.
    int Finish();
    // Ends the process once what the run writes is on disk (after Finish), without tearing down the rest.
    [[noreturn]] void ExitNow(int code);

    const Options options;
    const std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    StartupProfile profile{started};
    std::optional<StartupWarmup> warmup;
    std::optional<engine::GlDriverWarmup> driver;  // the GL driver loading while SDL starts
    std::unique_ptr<engine::Window> window;
    std::optional<AudioSession> audio;
    std::optional<GameScenes> scenes;  // made once the content folder is known
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::UiOverlay> ui;
    std::optional<engine::InputScript> script;
    std::optional<engine::DumpWriter> dump;
    std::optional<engine::InputRecorder> recorder;
    std::optional<engine::HashLogWriter> hashes;
    std::optional<SoakWatch> soak;
    engine::FramePacer pacer;  // the player's frame-rate cap
    bool paced = false;        // the cap has been applied to the window once
    bool running = true;
    bool screenshotFailed = false;

private:
    // The content check, the engine and the first scene, with what watches the run (an input script, the
    // recorder, the bot, the dump); each piece marked in `marks`. False when the game cannot start.
    bool LoadFirstScene(engine::Vec2 screen, StartupProfile& marks);
    // Makes the renderer and the overlay, then draws with them; false without a renderer.
    bool OpenRenderer();
    bool MakeRenderer();
    void AttachRenderer();
    // Holds the loop to the player's frame-rate cap after a frame is shown.
    void PaceFrame();
};

bool GameSession::Start() {
    // First of all, as the window waits mostly for the driver.
    if (!options.headless) driver.emplace();
    engine::Log::SetMinimumLevel(options.verbose ? engine::LogLevel::Debug : engine::LogLevel::Info);
    if (!options.dataDir.empty()) engine::Paths::SetDataDir(options.dataDir);
    if (!options.contentDir.empty()) engine::Paths::SetContentDir(options.contentDir);
    const engine::ContentPlace content = engine::Paths::ContentDirPlace();
    engine::Log::Debug("content: " + content.dir.string() + " (" + content.how + ")");
    if (!ContentFolderHoldsABuildList(content.dir)) {
        engine::Log::Error("content: " + content.dir.string() + " is not a content folder (" + content.how +
                           "); --content-dir DIR names the folder that holds build_list.json");
        return false;
    }
    profile.Mark("content folder");
    engine::Prefs::Open(engine::Paths::DataDir());
    game::settings::ApplyAll();
    game::InstallLocalAnalytics(engine::Paths::DataDir(), game::AnalyticsWanted(options.noAnalytics));
    profile.Mark("settings");
    RegisterAllComponents();
    // Assets come from the content folder as it is now, not from an earlier run in the same process.
    engine::Assets::ClearCache();
    // A run without a window never draws: its models need no triangles.
    engine::Model::SetVerticesKept(!options.headless);
    warmup.emplace(AudioSession::Heard(options), !options.headless);
    profile.Mark("components and warm-up");

    if (!options.headless) {
        engine::WindowConfig config;
        config.width = options.width;
        config.height = options.height;
        config.fullscreen = options.fullscreen;
        std::string error;
        window = engine::Window::Open(config, error);
        driver->Finish();
        if (!window) {
            engine::Log::Error(error);
            engine::Log::Error("app: cannot open a window; --headless runs without one");
            return false;
        }
        profile.Mark("window");
    }

#if defined(__EMSCRIPTEN__)
    constexpr bool kLoadBeside = false;  // the browser's build has one thread
#else
    constexpr bool kLoadBeside = true;
#endif
    const engine::Vec2 screen =
        window ? window->DrawableSize()
               : engine::Vec2{static_cast<float>(options.width), static_cast<float>(options.height)};
    if (!window || !kLoadBeside) {
        audio.emplace(options);
        profile.Mark("sound device");
        if (!LoadFirstScene(screen, profile)) return false;
        return !window || OpenRenderer();
    }
    // The sound device, the content check and the first scene open and load on a thread of their own (the
    // device first, as the scene's sounds play on it) while this one, which holds the GL context, sets up
    // the renderer and the overlay; neither side touches what the other makes until both are done. Opening
    // a heard device waits on the system's sound server, which the window need not wait for.
    StartupProfile loading;
    bool loaded = false;
    std::atomic<bool> loaderDone{false};
    std::thread loader([&] {
        audio.emplace(options);
        loading.Mark("sound device");
        loaded = LoadFirstScene(screen, loading);
        loaderDone = true;
    });
    const bool drawing = MakeRenderer();
    profile.Mark("renderer and overlay");
    // While the scene still loads, the overlay's programs draw once each, so the first frame does not wait
    // for the software GL to build them.
    bool warmed = false;
    while (drawing && ui && !loaderDone && ui->WarmUpStep()) warmed = true;
    if (warmed) profile.Mark("overlay's warm-up");
    loader.join();
    profile.Mark("waiting for the first scene");
    profile.Beside("loaded beside them", loading);
    if (!drawing || !loaded) return false;
    AttachRenderer();
    return true;
}

bool GameSession::LoadFirstScene(engine::Vec2 screen, StartupProfile& marks) {
    scenes.emplace();
    if (!scenes->Open()) return false;
    marks.Mark("content check");
    engine::EngineConfig config;
    config.headless = options.headless;
    config.fixedStep = options.fixedStep;
    config.seed = options.seed;
    config.screenSize = screen;
    engine = std::make_unique<engine::Engine>(scenes->Source(), config);
    engine->Scenes().SetBuildList(scenes->BuildList());
    marks.Mark("engine");

    if (!options.inputFile.empty()) {
        std::string error;
        script = engine::InputScript::Load(options.inputFile, error);
        if (!script) {
            engine::Log::Error("input: " + error);
            return false;
        }
        script->Attach(*engine);
    }
    if (!options.recordFile.empty()) {
        recorder.emplace(options.recordFile, "TovrinInputs",
                         std::vector<std::string>{"move", "look", "jump", "sprint", "lookKind"});
        std::string error;
        if (!recorder->Open(error)) {
            engine::Log::Error("record: " + error);
            return false;
        }
        recorder->Attach(*engine);
    }
    // What writes the player's input record directly does so after the controls' relays and before anyone
    // reads it; the recorder sees what it wrote.
    game::AutoPlay& bot = game::AutoPlay::Get();
    bot.Attach(*engine);
    engine->AddStepHook(engine::FrameStep::Time, [this, &bot] {
        if (recorder) recorder->BeforeDirectWrites(engine->GetScene());
        bot.DriveRecord(engine->GetScene());
        if (recorder) recorder->AfterDirectWrites(engine->GetScene());
    });
    if (!options.bot.empty()) {
        game::AutoPlay::Plan plan;
        plan.mode = options.bot == "story" ? game::GameMode::Story : game::GameMode::Sandbox;
        plan.aim = options.botAim == "ginger"  ? game::AutoPlay::Aim::GingerWins
                   : options.botAim == "black" ? game::AutoPlay::Aim::BlackWins
                                               : game::AutoPlay::Aim::Any;
        plan.seed = options.seed;
        bot.Start(plan);
    }
    if (!options.dumpFile.empty()) dump.emplace(options.dumpFile, options.dumpAt);
    if (!options.hashFile.empty()) {
        hashes.emplace(options.hashFile, options.hashEvery > 0 ? options.hashEvery : 1,
                       options.hashItemsEvery);
        std::string error;
        if (!hashes->Open(error)) {
            engine::Log::Error("hash: " + error);
            return false;
        }
    }
    if (!options.soakReport.empty()) soak.emplace(options.soakReport);
    if (dump || hashes || soak || options.hashEvery > 0) {
        engine->SetFrameEndHook([this](std::int64_t frame) {
            const engine::Scene& scene = engine->GetScene();
            if (dump) dump->OnFrameEnd(scene, frame);
            if (hashes) hashes->OnFrameEnd(scene, frame);
            if (soak) soak->OnFrameEnd(scene, frame, engine->Scenes().LoadCount());
            if (options.hashEvery > 0 && frame % options.hashEvery == 0) {
                std::printf("tick %lld hash %s\n", static_cast<long long>(frame),
                            engine::state_hash::Hex(engine::state_hash::Of(scene)).c_str());
            }
        });
    }

    const std::string first = options.scene.empty() ? scenes->BuildList().front() : options.scene;
    if (!engine->Scenes().LoadNow(first)) return false;
    marks.Mark("first scene");
    return true;
}

bool GameSession::OpenRenderer() {
    if (!MakeRenderer()) return false;
    profile.Mark("renderer and overlay");
    AttachRenderer();
    return true;
}

bool GameSession::MakeRenderer() {
    std::string error;
    renderer = engine::Renderer::Create(error);
    if (!renderer) {
        engine::Log::Error(error);
        return false;
    }
    // The canvases draw over the 3D scene as the renderer's overlay; without them the game still runs.
    ui = engine::UiOverlay::Create([this]() -> const engine::Scene& { return engine->GetScene(); }, error);
    if (!ui) engine::Log::Error(error);
    return true;
}

void GameSession::AttachRenderer() {
    // The renderer draws the scene, then the overlays, at the render step; the loop swaps.
    engine->AddStepHook(engine::FrameStep::Render, [this] {
        const engine::Vec2 size = window->DrawableSize();
        // Unless asked for, a large screen draws its scene at about the pixels of 1280x720.
        renderer->SetRenderScale(options.renderScale ? *options.renderScale
                                                     : engine::Renderer::DefaultRenderScale(size));
        renderer->Render(engine->GetScene(), size);
    });
}

bool GameSession::Frame() {
    if (!running || ReachedLimit(options)) return false;
    if (!window) {
        engine->Frame();
        if (engine::Time::FrameCount() == 1) {
            profile.Mark("first frame");
            LogProfile(options, profile);
        }
        return true;
    }
    running = window->PollEvents();
    engine->Frame(window->TakeFrameTime());
    // The screenshot reads the back buffer, so it is taken before the last swap.
    if (!options.screenshot.empty() && ReachedLimit(options)) {
        std::string error;
        if (!renderer->WriteScreenshot(options.screenshot, error)) {
            engine::Log::Error(error);
            screenshotFailed = true;
        } else {
            engine::Log::Info("render: screenshot written to " + options.screenshot);
        }
    }
    window->SwapBuffers();
    PaceFrame();
    if (engine::Time::FrameCount() == 1) {
        profile.Mark("first frame shown");
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        engine::Log::Info("app: first frame shown " + std::to_string(ms.count()) + " ms after start");
        LogProfile(options, profile);
    }
    return true;
}

void GameSession::PaceFrame() {
#if !defined(__EMSCRIPTEN__)
    // A run at a fixed step (a script, a screenshot) goes as fast as it can; play keeps the cap: the
    // display's refresh for 60, a wait on top of it for 30, neither for unlimited.
    if (options.fixedStep > 0.0) return;
    const int cap = game::settings::FrameRateCap();
    if (!paced || cap != pacer.Cap()) {
        window->SetVsync(cap != 0);
        pacer.SetCap(cap);
        paced = true;
    }
    const double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double wait = pacer.WaitBeforeNext(now);
    if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
#endif
}

int GameSession::Finish() {
    int code = screenshotFailed ? 1 : 0;
    if (script) {
        std::string error;
        if (!script->CheckRun(error)) {
            engine::Log::Error("input: " + error);
            code = 1;
        }
    }
    if (dump) {
        dump->Finish(engine->GetScene());
        std::string error;
        if (!dump->Write(error)) {
            engine::Log::Error("dump: " + error);
            code = 1;
        }
        // The snapshots taken are written all the same; the run still fails, as what was asked for is
        // missing.
        const std::vector<std::int64_t> missed = dump->MissedFrames();
        if (!missed.empty()) {
            std::string frames;
            for (const std::int64_t frame : missed)
                frames += (frames.empty() ? "" : ", ") + std::to_string(frame);
            engine::Log::Error("dump: --dump-at frame(s) " + frames +
                               " never reached (the run ended after frame " +
                               std::to_string(engine::Time::FrameCount()) + ")");
            code = 1;
        }
    }
    if (recorder) {
        std::string error;
        if (!recorder->Finish(error)) {
            engine::Log::Error("record: " + error);
            code = 1;
        }
    }
    if (soak) {
        std::string error;
        if (!soak->Write(error)) {
            engine::Log::Error("soak: " + error);
            code = 1;
        }
    }
    if (hashes) {
        std::string error;
        if (!hashes->Finish(error)) {
            engine::Log::Error("hash: " + error);
            code = 1;
        }
    }
    std::fflush(stdout);
    game::AutoPlay::Get().Detach();
    engine::Prefs::Shutdown();
    return code;
}

void GameSession::ExitNow(int code) {
    // Every file the run writes is closed: each writer has written and flushed what it holds in Finish.
    script.reset();
    dump.reset();
    recorder.reset();
    hashes.reset();
    soak.reset();
    // A sound being rendered into the cache (or the font's atlas) is finished and stored, not cut off.
    warmup.reset();
    std::fflush(nullptr);
    std::_Exit(code);
}

#if defined(__EMSCRIPTEN__)
GameSession* g_webSession = nullptr;

void WebFrame() {
    if (g_webSession->Frame()) return;
    g_webSession->Finish();
    emscripten_cancel_main_loop();
}
#endif
}  // namespace

#if defined(__EMSCRIPTEN__)
const engine::Scene* WebScene() {
    return g_webSession && g_webSession->engine ? &g_webSession->engine->GetScene() : nullptr;
}
#endif

namespace {
#if !defined(__EMSCRIPTEN__)
// Whether the process may end without its teardown: not where the leak checker looks at what is left at exit.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kQuickExit = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kQuickExit = false;
#else
constexpr bool kQuickExit = true;
#endif
#else
constexpr bool kQuickExit = true;
#endif
#endif

int Run(const Options& options, [[maybe_unused]] bool exitAfter) {
#if defined(__EMSCRIPTEN__)
    // The session lives as long as the page: the browser calls each frame on an empty stack.
    g_webSession = new GameSession(options);
    if (!g_webSession->Start()) return 1;
    emscripten_set_main_loop(WebFrame, 0, 1);
    return 0;
#else
    GameSession session(options);
    if (!session.Start()) return 1;
    while (session.Frame()) {
    }
    if (!exitAfter || !kQuickExit) return session.Finish();
    // The player sees the game go at once; the settings are written after.
    if (session.window) session.window->Hide();
    session.ExitNow(session.Finish());
#endif
}
}  // namespace

int RunGame(const Options& options) {
    return Run(options, false);
}

int RunGameThenExit(const Options& options) {
    return Run(options, true);
}

}  // namespace app
