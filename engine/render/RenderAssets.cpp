// SPDX-License-Identifier: MIT
#include "engine/render/Material.h"
#include "engine/render/Model.h"
#include "engine/render/ParticlePreset.h"
#include "engine/render/Register.h"
#include "engine/scene/Assets.h"

namespace engine {

// Registers materials, models and particle presets, each with its loader, the .json extension and
// its own folder, without touching the component registry.
void RegisterRenderAssets() {
    Assets::RegisterKind<Material>("material", LoadMaterial, ".json", "materials");
    Assets::RegisterKind<Model>("model", LoadModel, ".json", "models");
    Assets::RegisterKind<ParticlePreset>("particle preset", LoadParticlePreset, ".json", "particles");
}

}  // namespace engine
