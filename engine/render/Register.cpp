// SPDX-License-Identifier: MIT
#include "engine/render/Register.h"

#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/CameraNoise.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

// Makes the render types known to the engine in two steps: RegisterRenderAssets enters the asset
// kinds, then each component type is added to the registry under a text name equal to its class
// name. Renaming a class leaves its string as it was, so the two are changed separately.
void RegisterRender() {
    RegisterRenderAssets();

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
