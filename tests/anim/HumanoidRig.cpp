// SPDX-License-Identifier: MIT
#include "tests/anim/HumanoidRig.h"

#include <gtest/gtest.h>

#include "app/Register.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/HumanoidRig.h"

namespace testing_support {

// Builds the test character and turns JSON text into controllers and clips. The character is put
// together bones first, then the skeleton that finds them by name, then the animator. The two
// loaders that return an asset store it only when it loads and fail the test otherwise, while the
// two error functions expect bad text, store nothing and hand the message back.
engine::Node& BuildHumanoid(engine::Scene& scene, const std::string& name, engine::Vec3 position,
                            const std::string& controllerName) {
    engine::Node& root = scene.CreateNode(name);
    root.GetTransform().SetPosition(position);
    engine::BuildHumanoidRig(scene, root);
    root.AddComponent<engine::Skeleton>();
    auto& animator = root.AddComponent<engine::Animator>();
    if (!controllerName.empty()) {
        std::string error;
        animator.controller = engine::Assets::Get<engine::AnimatorController>(controllerName, error);
        // A failed load marks the test as failed but does not stop it: the root is still returned,
        // with an animator that has no controller.
        EXPECT_TRUE(animator.controller) << error;
    }
    return root;
}

engine::AssetRef<engine::AnimatorController> ControllerFromText(const std::string& name,
                                                                const std::string& text) {
    app::RegisterAllComponents();
    engine::AssetSource source;
    source.name = name;
    source.file = name + ".controller.json";
    source.text = text;
    std::string error;
    std::shared_ptr<engine::AnimatorController> controller = engine::AnimatorController::Load(source, error);
    EXPECT_TRUE(controller) << error;
    // Text that does not load leaves nothing under the name, and the caller gets a null reference.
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
    // The message counts only when nothing was loaded, so an empty result stands for success.
    return engine::AnimatorController::Load(source, error) ? "" : error;
}

std::string ClipError(const std::string& text) {
    engine::AssetSource source{"tests/bad", "tests/bad.clip.json", text};
    std::string error;
    return engine::AnimationClip::Load(source, error) ? "" : error;
}

}  // namespace testing_support
