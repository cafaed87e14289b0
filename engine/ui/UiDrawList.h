// SPDX-License-Identifier: MIT
#pragma once
#include "engine/ui/UiPrimitives.h"

namespace engine {

class Scene;

// Every drawn graphic of every live canvas of the scene, as shapes in screen pixels, in drawing order:
// canvases by sort order, then each canvas's graphics in sibling order. The renderer draws this list; it
// needs no GL, so tests and benchmarks build it headless.
void BuildDrawList(const Scene& scene, UiPrimitives& out);

}  // namespace engine
