// SPDX-License-Identifier: MIT
#pragma once

namespace engine {
// The user-interface shaders' bodies, without a #version line: the renderer puts "#version 330 core" in
// front on desktop and "#version 300 es" with a precision line on phones. Both are built once per shape kind,
// with SHAPE defined as the UiShape's number, so that a pixel works out only its own shape's distance.
extern const char* const kUiVertexShader;
extern const char* const kUiFragmentShader;
}  // namespace engine
