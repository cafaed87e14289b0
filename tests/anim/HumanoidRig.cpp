// SPDX-License-Identifier: MIT
#include "tests/anim/HumanoidRig.h"

#include <gtest/gtest.h>

#include "app/Register.h"
#include "engine/anim/AnimationClip.h"

namespace testing_support {
namespace {
engine::Node& Bone(engine::Scene& scene, engine::Node& parent, const char* name, engine::Vec3 offset) {
    engine::Node& node = scene.CreateNode(name, &parent);
    node.GetTransform().SetLocalPosition(offset);
    return node;
}
}  // namespace

engine::Node& BuildHumanoid(engine::Scene& scene, const std::string& name, engine::Vec3 position,
                            const std::string& controllerName) {
    engine::Node& root = scene.CreateNode(name);
    root.GetTransform().SetPosition(position);
    engine::Node& hips = Bone(scene, root, "Hips", {0.0f, 0.95f, 0.0f});
    engine::Node& spine = Bone(scene, hips, "Spine", {0.0f, 0.1f, 0.0f});
    engine::Node& chest = Bone(scene, spine, "Chest", {0.0f, 0.2f, 0.0f});
    engine::Node& neck = Bone(scene, chest, "Neck", {0.0f, 0.25f, 0.0f});
    Bone(scene, neck, "Head", {0.0f, 0.1f, 0.0f});
    for (const float side : {-1.0f, 1.0f}) {
        const bool left = side < 0.0f;
        engine::Node& upperArm = Bone(scene, chest, left ? "LeftUpperArm" : "RightUpperArm", {0.2f * side, 0.2f, 0.0f});
        engine::Node& lowerArm = Bone(scene, upperArm, left ? "LeftLowerArm" : "RightLowerArm", {0.0f, -0.3f, 0.0f});
        Bone(scene, lowerArm, left ? "LeftHand" : "RightHand", {0.0f, -0.25f, 0.0f});
        engine::Node& upperLeg = Bone(scene, hips, left ? "LeftUpperLeg" : "RightUpperLeg", {0.1f * side, -0.05f, 0.0f});
        engine::Node& lowerLeg = Bone(scene, upperLeg, left ? "LeftLowerLeg" : "RightLowerLeg", {0.0f, -0.42f, 0.0f});
        Bone(scene, lowerLeg, left ? "LeftFoot" : "RightFoot", {0.0f, -0.43f, 0.0f});
    }
    root.AddComponent<engine::Skeleton>();
    auto& animator = root.AddComponent<engine::Animator>();
    if (!controllerName.empty()) {
        std::string error;
        animator.controller = engine::Assets::Get<engine::AnimatorController>(controllerName, error);
        EXPECT_TRUE(animator.controller) << error;
    }
    return root;
}

engine::AssetRef<engine::AnimatorController> ControllerFromText(const std::string& name, const std::string& text) {
    app::RegisterAllComponents();
    engine::AssetSource source;
    source.name = name;
    source.file = name + ".controller.json";
    source.text = text;
    std::string error;
    std::shared_ptr<engine::AnimatorController> controller = engine::AnimatorController::Load(source, error);
    EXPECT_TRUE(controller) << error;
    if (controller) engine::Assets::Put(name, controller);
    return controller;
}

engine::AssetRef<engine::AnimationClip> ClipFromText(const std::string& name, const std::string& text) {
    app::RegisterAllComponents();
    engine::AssetSource source;
    source.name = name;
    source.file = name + ".clip.json";
    source.text = text;
    std::string error;
    std::shared_ptr<engine::AnimationClip> clip = engine::AnimationClip::Load(source, error);
    EXPECT_TRUE(clip) << error;
    if (clip) engine::Assets::Put(name, clip);
    return clip;
}

std::string ControllerError(const std::string& text) {
    engine::AssetSource source{"tests/bad", "tests/bad.controller.json", text};
    std::string error;
    return engine::AnimatorController::Load(source, error) ? "" : error;
}

std::string ClipError(const std::string& text) {
    engine::AssetSource source{"tests/bad", "tests/bad.clip.json", text};
    std::string error;
    return engine::AnimationClip::Load(source, error) ? "" : error;
}

}  // namespace testing_support
