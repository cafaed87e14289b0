// SPDX-License-Identifier: MIT
#pragma once

namespace engine {
// Registers the user-interface components (canvases, rectangles, images, text, buttons, on-screen controls,
// desktop play input) with the component registry, once at start-up.
void RegisterUi();
}  // namespace engine
