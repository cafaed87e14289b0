// SPDX-License-Identifier: MIT
#include "engine/render/RegisterRender.h"

#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/CameraNoise.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/ParticlePreset.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/Assets.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

// Enters the render module's asset kinds and component types into the engine's two registries.
// Each asset kind ties a type to a readable label, its loader function, a file extension and a
// folder, so particle presets go through LoadParticlePreset. Each component is then added under
// its class name as text.
void RegisterRender() {
    Assets::RegisterKind<Material>("material", LoadMaterial, ".json", "materials");
    Assets::RegisterKind<Model>("model", LoadModel, ".json", "models");
    Assets::RegisterKind<ParticlePreset>("particle preset", LoadParticlePreset, ".json", "particles");

    // A new render component needs its own line here, with its header included above.
    ComponentRegistry::Add<MeshRenderer>("MeshRenderer");
    ComponentRegistry::Add<Light>("Light");
    ComponentRegistry::Add<RenderSettings>("RenderSettings");
    ComponentRegistry::Add<Camera>("Camera");
    ComponentRegistry::Add<VirtualCamera>("VirtualCamera");
    ComponentRegistry::Add<CameraNoise>("CameraNoise");
    ComponentRegistry::Add<CameraBrain>("CameraBrain");
    ComponentRegistry::Add<ParticleEmitter>("ParticleEmitter");
}

}  // namespace engine
