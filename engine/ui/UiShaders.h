// SPDX-License-Identifier: MIT
#pragma once

namespace engine {
// The user-interface shaders' bodies, without a #version line: the renderer puts "#version 330 core" in
// front on desktop and "#version 300 es" with a precision line on phones. Shape kinds match UiShape.
extern const char* const kUiVertexShader;
extern const char* const kUiFragmentShader;
}  // namespace engine
