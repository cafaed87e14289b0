// SPDX-License-Identifier: MIT
// In the browser the context is WebGL 2, which is OpenGL ES 3.0: its functions are linked, not loaded.
#pragma once
#include <GLES3/gl3.h>
