// SPDX-License-Identifier: MIT
#pragma once
#include <cmath>
#include <string>

#include "engine/render/Camera.h"
#include "engine/ui/UiImage.h"
#include "game/objects/ActionButton.h"
#include "game/player/FirstPersonController.h"
#include "tests/objects/SandboxHouse.h"

namespace objects_test {

// The sandbox house with the player's cat stood where a test wants it, looking where it wants, and the action
// prompt of the play canvas at hand.
struct CatInHouse {
    SandboxHouse house;
    game::ActionButton* prompt = nullptr;

    explicit CatInHouse(bool headless = true, engine::Vec2 screen = {1920.0f, 1080.0f})
        : house(headless, screen) {
        if (!house.loaded) return;
        house.Step(2);
        prompt = house.Find<game::ActionButton>("/Player/PlayCanvas/ActionPrompt");
    }

    engine::Node& Cat() { return *house.Find("/Player/PlayerCat"); }
    engine::Vec3 Eyes() { return engine::Camera::Main()->GetTransform().Position(); }

    // Stands the cat on the floor at (x, z) with its eyes turned on `target`, and lets the camera follow.
    void Look(float x, float z, engine::Vec3 target) { LookFrom({x, 0.03f, z}, target); }
    // The same with the cat's feet at `feet`: up on a counter, a chair or a shelf.
    void LookFrom(engine::Vec3 feet, engine::Vec3 target) {
        engine::Transform& body = Cat().GetTransform();
        body.SetPosition(feet);
        body.SetRotation(engine::LookRotation(SafeLevel(target - body.Position())));
        house.Step(1);
        auto* controller = Cat().GetComponent<game::FirstPersonController>();
        const engine::Vec3 eyes = controller->CameraTarget->GetTransform().Position();
        const engine::Vec3 to = target - eyes;
        // A positive pitch tilts the view down.
        controller->_cameraTargetPitch =
            -std::atan2(to.y, std::sqrt(to.x * to.x + to.z * to.z)) * engine::kRad2Deg;
        controller->CameraTarget->GetTransform().SetLocalRotation(
            engine::EulerDegrees(controller->_cameraTargetPitch, 0.0f, 0.0f));
        house.Step(1);
    }
    // Steps until the prompt's next scan has run.
    void Scan() {
        const double last = prompt->lastCheckTime;
        while (prompt->lastCheckTime == last) house.Step(1);
    }
    bool Shown() { return prompt->image->IsEnabled(); }
    // The node the prompt stands for, "" for none.
    std::string StandsFor() {
        const game::ActionObject* found = prompt->foundedActionObject.Get();
        return found ? found->GetNode().Path() : std::string();
    }

private:
    static engine::Vec3 SafeLevel(engine::Vec3 v) {
        v.y = 0.0f;
        return glm::length(v) > 1e-5f ? glm::normalize(v) : engine::kForward;
    }
};

}  // namespace objects_test
