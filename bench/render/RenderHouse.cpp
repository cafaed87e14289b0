// SPDX-License-Identifier: MIT
#include "bench/render/RenderHouse.h"

#include <string>

#include "bench/scenarios/HouseLayout.h"
#include "bench/scenarios/Lcg.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/BoxModel.h"

namespace bench_render {

using engine::Color;
using engine::Vec3;

namespace {

// A box that cannot be built is logged by name and left out, and the build carries on, so an error
// in the log means the drawn house is incomplete.
void AddBox(engine::Scene& scene, engine::Node& parent, const std::string& name,
            const scenarios::HouseLayout::Box& box, Color color) {
    std::string error;
    if (!testing_support::AddStaticBox(scene, &parent, name, box.centre, box.size, color, error)) {
        engine::Log::Error("bench: the house box " + name + " cannot be built: " + error);
    }
}

// The index wraps, so a caller may pass one past the last corner. The layout's own height is
// replaced by the eye height, which keeps the walk and the view level.
Vec3 Corner(std::size_t i) {
    const Vec3 corner = scenarios::HouseLayout::Square()[i % scenarios::HouseLayout::Square().size()];
    return {corner.x, RenderHouse::kEyeHeight, corner.z};
}

}  // namespace

void RenderHouse::Build(engine::Scene& scene) {
    engine::Node& house = scene.CreateNode("House");
    auto& settings = house.AddComponent<engine::RenderSettings>();
    // Using one colour for both ends of each pair leaves no gradient, neither in the background
    // nor in the ambient light.
    settings.skyTopColor = settings.skyHorizonColor = Color{0.75f, 0.85f, 0.95f, 1.0f};
    settings.ambientSkyColor = settings.ambientGroundColor = Color{0.55f, 0.60f, 0.70f, 1.0f};
    settings.ambientIntensity = 0.6f;
    settings.fogEnd = 0.0f;
    // The shadowed area reaches over the whole house from any point of the walk.
    settings.shadowDistance = 14.0f;
    settings.shadowStrength = 1.0f;

    engine::Node& sun = scene.CreateNode("Sun", &house);
    sun.GetTransform().SetRotation(engine::LookRotation(engine::SafeNormalize(Vec3{-0.4f, -1.0f, -0.3f})));
    auto& light = sun.AddComponent<engine::Light>();
    light.color = Color{1.0f, 0.95f, 0.85f, 1.0f};
    light.intensity = 1.0f;

    const scenarios::HouseLayout::Plan plan = scenarios::HouseLayout::MakePlan();
    AddBox(scene, house, "Floor", plan.floor, Color{0.62f, 0.45f, 0.30f, 1.0f});
    for (std::size_t i = 0; i < plan.walls.size(); ++i) {
        AddBox(scene, house, "Wall" + std::to_string(i), plan.walls[i], Color{0.86f, 0.80f, 0.68f, 1.0f});
    }
    // The colours have their own generator with a fixed seed, apart from engine::Random, so other
    // random draws cannot change them.
    scenarios::Lcg lcg(4242u);
    for (std::size_t i = 0; i < plan.props.size(); ++i) {
        // Prop i takes draws 3i to 3i + 2, so adding a prop at the end of the plan keeps the
        // earlier colours.
        const float r = lcg.Range(0.2, 0.9);
        const float g = lcg.Range(0.2, 0.9);
        const float b = lcg.Range(0.2, 0.9);
        AddBox(scene, house, "Prop" + std::to_string(i), plan.props[i], Color{r, g, b, 1.0f});
    }
    for (std::size_t i = 0; i < plan.cubes.size(); ++i) {
        AddBox(scene, house, "Cube" + std::to_string(i), plan.cubes[i], Color{0.9f, 0.5f, 0.2f, 1.0f});
    }

    // Created without a parent, unlike the sun and the boxes, because the benchmark looks it up as
    // "/MainCamera".
    engine::Node& eye = scene.CreateNode("MainCamera");
    eye.SetTag("MainCamera");
    // Standing at corner 0 and facing corner 1 matches HouseWalk, whose first target is corner 1;
    // change the two together.
    eye.GetTransform().SetPositionAndRotation(Corner(0), engine::LookRotation(Corner(1) - Corner(0)));
    auto& camera = eye.AddComponent<engine::Camera>();
    camera.fieldOfView = 70.0f;
    camera.nearClipPlane = 0.05f;
    camera.farClipPlane = 60.0f;
}

// Only a pointer is kept, so the node must outlive the walk.
HouseWalk::HouseWalk(engine::Node& eye) : _eye(&eye) {}

void HouseWalk::Step(float seconds) {
    engine::Transform& transform = _eye->GetTransform();
    Vec3 position = transform.Position();
    // The step is a distance to spend: 1.5 m/s over 1/60 s gives 0.025 m. The loop's limit of
    // eight passes ends it even if corners lie within reach of each other.
    float left = RenderHouse::kWalkSpeed * seconds;
    // A corner reached mid-step spends the rest of the step on the next side.
    for (int guard = 0; guard < 8 && left > 0.0f; ++guard) {
        const Vec3 target = Corner(_target);
        const Vec3 toTarget = target - position;
        const float distance = glm::length(toTarget);
        // Changing target uses up a pass but no distance. Past this check the distance is above
        // 0.1 m, so the division below cannot be by zero.
        if (distance <= RenderHouse::kCornerReach) {
            _target = (_target + 1) % scenarios::HouseLayout::Square().size();
            continue;
        }
        // The cap prevents overshooting. With 0.5 m left and the corner 0.3 m away, it moves 0.3,
        // picks the next corner on the following pass, then spends the other 0.2 towards it.
        const float move = left < distance ? left : distance;
        position += toTarget * (move / distance);
        left -= move;
    }
    // Worked out after the loop, since both the position and the target may have changed in it.
    const Vec3 heading = Corner(_target) - position;
    transform.SetPositionAndRotation(position, engine::LookRotation(heading));
}

}  // namespace bench_render
