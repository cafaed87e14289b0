// SPDX-License-Identifier: MIT
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/GlDriverWarmup.h"
#include "engine/platform/Window.h"

namespace {

// Sets an environment variable (or unsets it, for nullopt) for the test's span.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (_old) {
            setenv(_name, _old->c_str(), 1);
        } else {
            unsetenv(_name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* _name;
    std::optional<std::string> _old;
};

// The warm-up's display goes before the window does: the driver it loaded must stay for the window's context,
// which then draws and reads back as it would without the warm-up.
TEST(GlDriverWarmup, TheWindowOpenedBesideItDraws) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
    const ScopedEnv x11("SDL_VIDEODRIVER", std::nullopt);
    engine::GlDriverWarmup warmup;
    EXPECT_TRUE(warmup.Started());
    engine::WindowConfig config;
    config.width = 64;
    config.height = 64;
    config.vsync = false;
    std::string error;
    std::unique_ptr<engine::Window> window = engine::Window::Open(config, error);
    warmup.Finish();
    warmup.Finish();  // a second time, nothing
    ASSERT_TRUE(window) << error;
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    std::uint8_t pixel[4] = {};
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_NEAR(pixel[0], 51, 1);
    EXPECT_NEAR(pixel[1], 102, 1);
    EXPECT_NEAR(pixel[2], 153, 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Where SDL would not open an X window, no thread is started (and none is waited for).
TEST(GlDriverWarmup, StartsNothingWhereTheWindowWouldNotUseX11) {
    struct Case {
        const char* what;
        std::optional<std::string> display;
        std::optional<std::string> videoDriver;
    };
    const Case cases[] = {
        {"no display", std::nullopt, std::nullopt},
        {"an empty display", "", std::nullopt},
        {"SDL told to use Wayland", ":0", "wayland"},
        {"SDL told to use no video", ":0", "dummy"},
    };
    for (const Case& c : cases) {
        const ScopedEnv display("DISPLAY", c.display);
        const ScopedEnv driver("SDL_VIDEODRIVER", c.videoDriver);
        engine::GlDriverWarmup warmup;
        EXPECT_FALSE(warmup.Started()) << c.what;
        warmup.Finish();
    }
}

}  // namespace
