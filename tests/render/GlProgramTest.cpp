// SPDX-License-Identifier: MIT
// A shader that does not build says which program, which stage and what the compiler said, and the game
// reports it rather than drawing with half a program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/platform/Window.h"
#include "engine/render/GlProgram.h"

namespace {
// The vColor written here has to match the fragment stage's input in name and type; the last case
// below breaks just the type.
const char* const kVertex = R"(
layout(location = 0) in vec3 aPosition;
out vec3 vColor;
void main() {
    vColor = aPosition;
    gl_Position = vec4(aPosition, 1.0);
}
)";
const char* const kFragment = R"(
in vec3 vColor;
layout(location = 0) out vec4 outColor;
void main() {
    outColor = vec4(vColor, 1.0);
}
)";
}  // namespace

TEST(GlProgram, BuildsOrNamesTheProgramAndTheStageThatFailed) {
    // A machine without a display skips the test rather than failing it, and so does one where the
    // window cannot be opened.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run";
    engine::WindowConfig config;
    config.width = 64;
    config.height = 64;
    std::string error;
    // Compiling needs the GL context that comes with the window. It is declared outside the loop,
    // so each program is destroyed before the window is.
    std::unique_ptr<engine::Window> window = engine::Window::Open(config, error);
    if (!window) GTEST_SKIP() << "no GL window: " << error;

    struct Case {
        const char* what;
        const char* vertex;
        const char* fragment;
        const char* says;  // empty: it builds
    };
    // One sound pair, then one fault for each step of the build: a missing semicolon, an
    // undeclared name, and two stages that each compile but pass vColor as vec3 on one side and
    // vec2 on the other, which shows only at the link.
    const Case cases[] = {
        {"both stages sound", kVertex, kFragment, ""},
        {"a typo in the vertex stage", "void main() { gl_Position = vec4(1.0) }", kFragment,
         "test: the paint vertex shader does not compile: "},
        {"an unknown name in the fragment stage", kVertex, "out vec4 c; void main() { c = nothing; }",
         "test: the paint fragment shader does not compile: "},
        {"stages that disagree on a value between them", kVertex,
         "in vec2 vColor; out vec4 c; void main() { c = vec4(vColor, 0.0, 1.0); }",
         "test: the paint shaders do not link: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GlProgram program;
        // Clears the last case's message, so that it cannot pass for this one's.
        error.clear();
        const bool built = program.Build("test: the paint", c.vertex, c.fragment, error);
        if (*c.says == '\0') {
            EXPECT_TRUE(built) << error;
            // A uniform the program does not have gives -1, the location GL's uniform calls
            // silently ignore.
            EXPECT_EQ(program.Location("uNoSuchUniform"), -1);
        } else {
            EXPECT_FALSE(built);
            // Searching backwards from position 0 can match only at the very start, so this is a
            // test for the prefix.
            EXPECT_EQ(error.rfind(c.says, 0), 0u) << error;
            EXPECT_GT(error.size(), std::string(c.says).size()) << "the compiler's own words follow";
        }
    }
}
