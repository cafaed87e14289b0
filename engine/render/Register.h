// SPDX-License-Identifier: MIT
#pragma once

namespace engine {
// Registers the render components (MeshRenderer, Light, RenderSettings, Camera, VirtualCamera, CameraNoise,
// CameraBrain, ParticleEmitter) and asset kinds (models, materials, particle presets) with the registry, once
// at start-up.
void RegisterRender();
// Registers the asset kinds only (the file readers' fuzz target, which has no renderer); RegisterRender
// does this too.
void RegisterRenderAssets();
}  // namespace engine
