// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "app/Register.h"
#include "engine/anim/Animator.h"
#include "engine/content/JsonSceneSource.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "game/granny/GrannySandbox.h"
#include "game/player/CatPlayer.h"
#include "game/player/SleepEyes.h"

namespace {
// The shipped sandbox, opened and run headless as the game runs it.
struct Sandbox {
    engine::DiskContentFiles files{engine::Paths::ContentDir()};
    engine::JsonSceneSource source{files};
    std::vector<std::string> errors;
    std::unique_ptr<engine::Engine> engine;
    bool loaded = false;

    Sandbox() {
        app::RegisterAllComponents();
        source.Open(errors);
        engine = std::make_unique<engine::Engine>(
            source, engine::EngineConfig{true, 1.0f / 60.0f, 1, {640.0f, 480.0f}});
        engine->Scenes().SetBuildList(source.Scenes().Names());
        loaded = engine->Scenes().LoadNow("SandboxScene");
    }
    game::GrannySandbox& Granny() {
        return *engine->GetScene().Find("/Cast/Granny")->GetComponent<game::GrannySandbox>();
    }
    bool FramesUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            engine->Frame();
            if (done()) return true;
        }
        return false;
    }
};
}  // namespace

TEST(SandboxScene, TheGrannyWalksToHerKitchenChairAndSitsThere) {
    Sandbox play;
    ASSERT_TRUE(play.errors.empty()) << play.errors[0];
    ASSERT_TRUE(play.loaded);
    game::GrannySandbox& granny = play.Granny();
    EXPECT_EQ(game::Granny::Instance, &granny);
    ASSERT_TRUE(play.FramesUntil([&] { return granny.sitOn; }, 15.0f));
    EXPECT_EQ(granny.actionNumber, 0);
    EXPECT_LT(
        glm::distance(
            granny.GetTransform().Position(),
            play.engine->GetScene().Find("/House/RoutinePoints/KitchenChair")->GetTransform().Position()),
        0.5f);
}

TEST(SandboxScene, ANoiseBringsHerWithThePanAndSheLooksOutThere) {
    Sandbox play;
    ASSERT_TRUE(play.loaded);
    game::GrannySandbox& granny = play.Granny();
    play.FramesUntil([] { return false; }, 0.5f);
    game::CatPlayer::Instance->SetInBox(true);  // out of her sight: an investigation only
    const engine::Vec3 noise = granny.GetTransform().Position() + engine::Vec3{1.0f, 0.0f, 0.0f};
    granny.CallGranny(noise);
    EXPECT_TRUE(play.engine->GetScene()
                    .Find("/Cast/Granny/Hips/Spine/Chest/RightUpperArm/RightLowerArm/RightHand/Pan")
                    ->IsActiveSelf());
    ASSERT_TRUE(play.FramesUntil([&] { return granny.lookout; }, 5.0f));
    EXPECT_TRUE(play.FramesUntil([&] { return !granny.chasingCat; }, 7.0f)) << "calm again after looking out";
}

TEST(SandboxScene, HerStrikeCarriesThePanToTheCatBeforeItsEyesClose) {
    Sandbox play;
    ASSERT_TRUE(play.loaded);
    game::GrannySandbox& granny = play.Granny();
    const engine::Node& cat = game::CatPlayer::Instance->GetNode();
    granny.CallGranny(cat.GetTransform().Position());
    ASSERT_TRUE(play.FramesUntil([&] { return granny.chased; }, 15.0f));
    EXPECT_GT(glm::distance(granny.GetTransform().Position(), cat.GetTransform().Position()), 2.5f)
        << "she begins to aim from well out of the pan's reach";
    ASSERT_TRUE(play.FramesUntil([] { return game::SleepEyes::Instance->sleep; }, 5.0f));
    // The swing's target match has brought her in: her hand is over the cat as the pan lands.
    const engine::Vec3 hand = granny.GetNode()
                                  .GetComponent<engine::Animator>()
                                  ->GetBoneTransform(engine::HumanBone::RightHand)
                                  ->Position();
    const engine::Vec3 at = cat.GetTransform().Position();
    EXPECT_LT(glm::distance(engine::Vec2(hand.x, hand.z), engine::Vec2(at.x, at.z)), 0.9f);
    EXPECT_LT(glm::distance(granny.GetTransform().Position(), at), 1.2f);
}
