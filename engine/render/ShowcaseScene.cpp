// SPDX-License-Identifier: MIT
#include "engine/render/ShowcaseScene.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/CameraNoise.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
// Builds the showcase room as a tree of nodes under "Room", with the main camera as a separate
// root. Build sets the scene-wide look first, then the sun, the furniture, the lamp with its light
// and particles, and last the camera rig. Place and Emitter each make a child node with one
// component and fetch its asset through Load, which logs a failure and returns the empty
// reference, so a missing asset does not stop the build.
template <class T>
AssetRef<T> Load(const std::string& name) {
    std::string error;
    AssetRef<T> asset = Assets::Get<T>(name, error);
    if (!asset) Log::Error("render: the showcase needs " + name + ": " + error);
    return asset;
}

// The position and yaw are relative to `parent`. The node always gets a MeshRenderer, so callers
// may use GetComponent<MeshRenderer>() on the result without a null check.
Node& Place(Scene& scene, Node& parent, const std::string& name, const std::string& model, Vec3 position,
            float yawDegrees = 0.0f, bool isStatic = true) {
    Node& node = scene.CreateNode(name, &parent);
    node.GetTransform().SetLocalPosition(position);
    node.GetTransform().SetLocalRotation(EulerDegrees(0.0f, yawDegrees, 0.0f));
    MeshRenderer& renderer = node.AddComponent<MeshRenderer>();
    renderer.model = Load<Model>("models/" + model);
    renderer.isStatic = isStatic;
    return node;
}

ParticleEmitter& Emitter(Scene& scene, Node& parent, const std::string& name, const std::string& preset, Vec3 position) {
    Node& node = scene.CreateNode(name, &parent);
    node.GetTransform().SetLocalPosition(position);
    ParticleEmitter& emitter = node.AddComponent<ParticleEmitter>();
    emitter.preset = Load<ParticlePreset>("particles/" + preset);
    emitter.playOnAwake = true;
    return emitter;
}
}  // namespace

// Mostly downwards, leaning towards -x and +z, so shadows fall to that side of whatever casts
// them. The raw vector is about 0.9986 long; normalizing makes it a true unit direction.
Vec3 ShowcaseScene::SunDirection() { return SafeNormalize(Vec3{-0.55f, -0.72f, 0.42f}); }

void ShowcaseScene::Build(Scene& scene) {
    Node& world = scene.CreateNode("Room");
    RenderSettings& settings = world.AddComponent<RenderSettings>();
    settings.fogStart = 6.0f;
    settings.fogEnd = 30.0f;
    settings.ambientIntensity = 0.5f;
    settings.shadowStrength = 0.85f;
    settings.shadowDistance = 8.0f;

    Node& sun = scene.CreateNode("Sun", &world);
    // The node is turned to face the way the light travels; its position is left alone.
    sun.GetTransform().SetRotation(LookRotation(SunDirection()));
    Light& sunLight = sun.AddComponent<Light>();
    sunLight.color = Color{1.0f, 0.93f, 0.80f, 1.0f};
    sunLight.intensity = 1.35f;

    // Nothing lies under the floor: it only receives shadows, which spares the shadow map its largest caster.
    Place(scene, world, "Floor", "showcase_floor", {0.0f, 0.0f, 0.0f}).GetComponent<MeshRenderer>()->castShadows = false;
    Place(scene, world, "Rug", "rug", {-0.9f, 0.0f, 1.3f}).GetComponent<MeshRenderer>()->castShadows = false;
    Place(scene, world, "BackWall", "showcase_back_wall", {0.0f, 0.0f, 3.0f});
    Place(scene, world, "SideWall", "showcase_side_wall", {-3.0f, 0.0f, 0.0f});
    Place(scene, world, "Table", "table", {-1.4f, 0.0f, 1.9f}, 8.0f);
    // Stands at table height but is a child of the room, so moving the table means moving this
    // too.
    Place(scene, world, "Teapot", "teapot", {-1.5f, 0.78f, 1.85f}, 30.0f, false);
    Place(scene, world, "Armchair", "armchair", {-2.2f, 0.0f, 0.4f}, -70.0f);
    Place(scene, world, "FlowerPot", "flower_pot", {0.6f, 0.0f, 2.5f}, 0.0f, false);
    Place(scene, world, "Shelf", "shelf", {-2.78f, 1.45f, 1.4f}, 90.0f);
    Place(scene, world, "YarnBall", "yarn_ball", {-0.4f, 0.03f, 0.6f}, 40.0f, false);
    Place(scene, world, "ToyBlock", "toy_block", kBlockPosition, 0.0f, false);

    Node& lamp = Place(scene, world, "FloorLamp", "floor_lamp", {1.9f, 0.0f, 2.4f});
    Node& bulb = scene.CreateNode("Bulb", &lamp);
    // Relative to the lamp, which is not turned: the bulb ends up at (1.9, 1.45, 2.4) in the room,
    // and the sparkles start 0.1 above it.
    bulb.GetTransform().SetLocalPosition({0.0f, 1.45f, 0.0f});
    Light& bulbLight = bulb.AddComponent<Light>();
    bulbLight.type = LightType::Point;
    bulbLight.color = Color{1.0f, 0.78f, 0.5f, 1.0f};
    bulbLight.intensity = 1.2f;
    bulbLight.range = 3.5f;
    Emitter(scene, lamp, "Sparkles", "sparkles", {0.0f, 1.55f, 0.0f});
    Emitter(scene, world, "Dust", "dust", {0.2f, 1.2f, 1.2f});

    // The rig: the main camera's brain shows the live virtual camera.
    Node& eye = scene.CreateNode("ShowcaseCamera", &world);
    eye.GetTransform().SetPosition({1.1f, 1.25f, -2.4f});
    // Target minus eye gives the view direction, here (-2.0, -0.9, 4.0): into the room and
    // slightly down. If the eye moves, the second vector must change with it.
    eye.GetTransform().SetRotation(LookRotation(Vec3{-0.9f, 0.35f, 1.6f} - Vec3{1.1f, 1.25f, -2.4f}));
    eye.AddComponent<VirtualCamera>().fieldOfView = 55.0f;
    // VirtualCamera looks for its CameraNoise on its own node, so the component has to be added
    // here and not on the main camera.
    eye.AddComponent<CameraNoise>().amplitudeGain = 0.0f;

    Node& main = scene.CreateNode("MainCamera");
    // The camera and its brain share this node, which gets no pose here because the brain supplies
    // the view.
    main.SetTag("MainCamera");
    main.AddComponent<Camera>();
    main.AddComponent<CameraBrain>().defaultBlend = 0.5f;
}

}  // namespace engine
