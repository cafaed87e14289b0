// SPDX-License-Identifier: MIT
#pragma once

namespace engine {
// Registers the render module's components (MeshRenderer, Light, RenderSettings, Camera, VirtualCamera,
// CameraNoise, CameraBrain, ParticleEmitter) and its asset kinds (models, materials, particle presets).
// Called once at start-up by the app.
void RegisterRender();
}  // namespace engine
