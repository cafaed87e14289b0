// SPDX-License-Identifier: MIT
#pragma once

namespace engine {
// Registers the render module's components (MeshRenderer, Light, RenderSettings, Camera, VirtualCamera,
// CameraNoise, CameraBrain, ParticleEmitter) and its asset kinds (models, materials, particle presets).
// Called once at start-up by the app.
void RegisterRender();
// Registers the asset kinds only (the file readers' fuzz target, which has no renderer); RegisterRender does
// this too.
void RegisterRenderAssets();
}  // namespace engine
