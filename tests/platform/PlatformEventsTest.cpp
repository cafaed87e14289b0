// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Input.h"
#include "engine/platform/Window.h"
#include "tests/player/PlayerTestScene.h"
#include "tests/support/SceneFixture.h"

using engine::Input;
using engine::TouchPhase;
using testing_support::SceneFixture;

namespace {

// Only the test's own events reach the window: other tests' windows open on the same display and take the
// focus and the pointer, and the real window system's word on that must not cut a test's press short. The
// test's events carry no window id; the window system's always do.
int OnlyTheTestsEvents(void*, SDL_Event* event) {
    switch (event->type) {
        case SDL_WINDOWEVENT:
            return event->window.windowID == 0;
        case SDL_MOUSEMOTION:
            return event->motion.windowID == 0;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return event->button.windowID == 0;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return event->key.windowID == 0;
        default:
            return 1;
    }
}

// A real window (under Xvfb) fed SDL's events the way the system would send them, over a headless scene
// that turns them into the frame's input. The window is 1280x720; SDL measures from its top left.
struct Platform {
    std::unique_ptr<engine::Window> window;
    SceneFixture scene;

    explicit Platform(std::function<void(engine::Scene&)> build = [](engine::Scene&) {})
        : scene(std::move(build)) {
        engine::WindowConfig config;
        config.vsync = false;
        std::string error;
        window = engine::Window::Open(config, error);
        EXPECT_TRUE(window) << error;
        SDL_SetEventFilter(OnlyTheTestsEvents, nullptr);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // what the window system said on opening
    }
    ~Platform() { SDL_SetEventFilter(nullptr, nullptr); }
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;
    // The queued system events reach the input state, and one frame runs on them.
    void Frame() {
        window->PollEvents();
        scene.Step(1);
    }
    static void Push(SDL_Event event) { SDL_PushEvent(&event); }
    static void Mouse(bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    static void FocusLost() {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        Push(e);
    }
    static void SentToBackground() {
        SDL_Event e{};
        e.type = SDL_APP_WILLENTERBACKGROUND;
        Push(e);
    }
};

struct Interruption {
    const char* name;
    std::function<void()> happen;
};

}  // namespace

// Whatever the system takes from the game mid-press, every held touch (the mouse's and each finger's) is
// reported cancelled in the next frame and gone in the one after, and the primary pointer lets go without a
// release.
TEST(PlatformEvents, TheSystemTakingOverCancelsEveryHeldTouch) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
    const Interruption cuts[] = {
        {"the window loses focus", [] { Platform::FocusLost(); }},
        {"the system sends the game to the background", [] { Platform::SentToBackground(); }},
    };
    for (const Interruption& cut : cuts) {
        Platform platform;
        ASSERT_TRUE(platform.window) << cut.name;
        Platform::Mouse(true, 900, 300);
        Platform::Finger(SDL_FINGERDOWN, 4, 0.2f, 0.8f);
        Platform::Finger(SDL_FINGERDOWN, 9, 0.7f, 0.3f);
        platform.Frame();
        Platform::Finger(SDL_FINGERMOTION, 9, 0.75f, 0.3f);
        platform.Frame();
        ASSERT_EQ(Input::Current().TouchCount(), 3) << cut.name;
        EXPECT_TRUE(Input::Current().PointerHeld()) << cut.name;

        cut.happen();
        platform.Frame();
        ASSERT_EQ(Input::Current().TouchCount(), 3) << cut.name;
        for (const engine::Touch& touch : Input::Current().Touches()) {
            EXPECT_EQ(touch.phase, TouchPhase::Cancelled) << cut.name << ", touch " << touch.id;
        }
        EXPECT_NEAR(Input::Current().FindTouch(10)->position.x, 960.0f, 0.01f) << "where the finger was last";
        EXPECT_FALSE(Input::Current().PointerReleasedThisFrame()) << cut.name << ": a cancel is no release";
        EXPECT_FALSE(Input::Current().PointerHeld()) << cut.name;
        platform.Frame();
        EXPECT_EQ(Input::Current().TouchCount(), 0) << cut.name;

        // A finger the system already took lifts later: nothing more is reported for it.
        Platform::Finger(SDL_FINGERUP, 4, 0.2f, 0.8f);
        Platform::Mouse(false, 900, 300);
        platform.Frame();
        EXPECT_EQ(Input::Current().TouchCount(), 0) << cut.name;
    }
}

namespace {
// The cat's eyes on a box within reach in the middle of the screen.
void TapRoom(engine::Scene& s) {
    player_test::RegisterTestKinds();
    player_test::Floor(s);
    player_test::Cat(s, {0.0f, 0.02f, 0.0f});
    player_test::ActionBox(s, "Near", {0.0f, 1.62f, 1.0f});
}
}  // namespace

// A press on an object that the system cuts short (focus lost, the pointer locked for mouse look mid-press)
// is no tap: the object is not acted on, then or when the button finally comes up.
TEST(PlatformEvents, APressCutShortActsOnNothing) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
    struct Cut {
        const char* name;
        std::function<void()> happen;
        int acts;  // after the button comes up over the object
    };
    const Cut cuts[] = {
        {"nothing: the button comes up normally", [] {}, 1},
        {"the window loses focus", [] { Platform::FocusLost(); }, 0},
        {"the system sends the game to the background", [] { Platform::SentToBackground(); }, 0},
        {"the lock key locks the pointer", [] { Input::Current().SetPointerLock(true); }, 0},
    };
    for (const Cut& cut : cuts) {
        Platform platform(TapRoom);
        ASSERT_TRUE(platform.window) << cut.name;
        platform.scene.Step(5);
        auto& near = *platform.scene.Find<player_test::CountingAction>("/Near");
        Platform::Mouse(true, 640, 360);
        platform.Frame();
        ASSERT_EQ(game::FirstPersonController::Instance->raycastedObj.Get(), &near) << cut.name;
        cut.happen();
        platform.Frame();
        Platform::Mouse(false, 640, 360);
        platform.Frame();
        EXPECT_EQ(near.acts, cut.acts) << cut.name;
        Input::Current().SetPointerLock(false);
    }
}
