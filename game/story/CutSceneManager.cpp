// SPDX-License-Identifier: MIT
#include "game/story/CutSceneManager.h"

#include "engine/physics/CharacterMover.h"
#include "engine/scene/Instance.h"
#include "engine/scene/SceneManager.h"
#include "game/granny/Granny.h"
#include "game/objects/Radio.h"
#include "game/services/Analytics.h"
#include "game/shell/AdGatePass.h"
#include "game/story/BadsCount.h"
#include "game/story/Rival.h"

namespace game {

namespace {
// The count is final once maxBadCount is no longer above it (compared as floats: 2.5 ends at the third mark).
bool IsFinal(const BadsCount& tally, int count) {
    // A count past the maximum is final as well: with maxBadCount 3, a count of 2 is not final,
    // while 3 and 4 both are.
    return !(tally.maxBadCount > static_cast<float>(count));
}
}  // namespace

const engine::FieldTable& CutSceneManager::Fields() {
    static const engine::FieldTable table =
        engine::FieldTable::Of<CutSceneManager>()
            .Config("cat", &CutSceneManager::cat)
            .Config("catOpponent", &CutSceneManager::catOpponent)
            .Config("granny", &CutSceneManager::granny)
            .Config("cutSceneAnimationPlayerCat", &CutSceneManager::cutSceneAnimationPlayerCat)
            .Config("cutSceneAnimationEnemyCat", &CutSceneManager::cutSceneAnimationEnemyCat)
            .Config("canvasSleepEyes", &CutSceneManager::canvasSleepEyes)
            .Config("canvas", &CutSceneManager::canvas)
            .Config("darkImage", &CutSceneManager::darkImage)
            .Operation("StartCutSceneWithPlayerCat", &CutSceneManager::StartCutSceneWithPlayerCat)
            .Operation("StartCutSceneWithEnemyCat", &CutSceneManager::StartCutSceneWithEnemyCat)
            .Operation("CutSceneEnded", &CutSceneManager::CutSceneEnded)
            .Build();
    return table;
}

void CutSceneManager::StartCutSceneWithPlayerCat() {
    if (IsFinal(engine::The<BadsCount>(), engine::The<BadsCount>().badCountGingerCat)) {
        // On this path the radio is not lowered and no fade starts, so HandOver does not run and
        // the play objects stay as they are until the ending scene loads.
        Ending("StorySceneCompleteBlackCatWin", kBlackCatWinsScene);
        return;
    }
    engine::The<Radio>().LowDownRadio();
    FadeToDark([this] { HandOver(*cutSceneAnimationPlayerCat); });
}

void CutSceneManager::StartCutSceneWithEnemyCat() {
    engine::The<Radio>().LowDownRadio();
    // The rival's mark comes right after this call: the decision waits for the dark.
    FadeToDark([this] {
        // The tally is read inside the callback, not before the fade. Read at the call, it would
        // lack the mark that follows: with a maximum of 3, the third catch would see 2 and play
        // the film instead of the ending.
        if (IsFinal(engine::The<BadsCount>(), engine::The<BadsCount>().badCountBlackCat)) {
            Ending("StorySceneCompleteGingerCatWin", kGingerCatWinsScene);
        } else {
            HandOver(*cutSceneAnimationEnemyCat);
        }
    });
}

// Returns as soon as the tween is set up; `then` runs from the tween's completion, so callers must
// leave nothing after the call that relies on the screen being dark.
void CutSceneManager::FadeToDark(std::function<void()> then) {
    engine::UiImage& image = *darkImage;
    image.GetNode().SetActive(true);
    // Only the alpha differs from the present colour, so whatever tint the scene gave the image is
    // kept.
    const engine::Color dark{image.color.r, image.color.g, image.color.b, 1.0f};
    // The getter and setter run on later frames, after this function has returned, so they hold a
    // Ref of their own instead of the local reference.
    engine::Ref<engine::UiImage> target = &image;
    engine::tween::ColorTo(
        GetScene(), image, [target] { return target->color; },
        [target](engine::Color c) { target->color = c; }, dark, kDarkenTime)
        .OnComplete(std::move(then));
}

void CutSceneManager::HandOver(engine::Node& film) {
    // This only starts the clearing tween. The swap below finishes within the same call, so it
    // happens while the image is still dark.
    FadeBack();
    film.SetActive(true);
    granny->SetActive(false);
    cat->SetActive(false);
    catOpponent->SetActive(false);
    canvasSleepEyes->SetActive(false);
    canvas->SetActive(false);
}

void CutSceneManager::FadeBack() {
    engine::UiImage& image = *darkImage;
    const engine::Color clear{image.color.r, image.color.g, image.color.b, 0.0f};
    engine::Ref<engine::UiImage> target = &image;
    engine::tween::ColorTo(
        GetScene(), image, [target] { return target->color; },
        [target](engine::Color c) { target->color = c; }, clear, kClearTime)
        .OnComplete([target] {
            // The image may be gone by the time the tween completes, hence the check. Switching it
            // off restores the inactive state that FadeToDark starts from.
            if (engine::UiImage* done = target.Get()) done->GetNode().SetActive(false);
        });
}

void CutSceneManager::CutSceneEnded() {
    // The whole return to play sits in the callback: until PassInterstitial runs it, the film
    // stays on and the play objects stay off.
    PassInterstitial([this] {
        // A film skipped within the one-second clearing can end while the image is still partly
        // dark, so it goes off here without waiting for FadeBack.
        if (engine::UiImage* image = darkImage.Get()) image->GetNode().SetActive(false);
        catOpponent->SetActive(true);
        cat->SetActive(true);
        // The relay does not say which film ended, so both go off; for the one that was not
        // playing this changes nothing.
        cutSceneAnimationPlayerCat->SetActive(false);
        cutSceneAnimationEnemyCat->SetActive(false);
        granny->SetActive(true);
        canvasSleepEyes->SetActive(true);
        canvas->SetActive(true);
        engine::The<Granny>().MakeGrannyNormal();
        engine::Node& player = *cat;
        if (auto* mover = player.GetComponent<engine::CharacterMover>()) mover->SetEnabled(true);
        // She may have put the cat down tilted: it stands level, facing the way it faced.
        const engine::Vec3 euler = engine::ToEulerDegrees(player.GetTransform().Rotation());
        // Pitch and roll are dropped and yaw is kept: angles of (20, 135, 5) become (0, 135, 0).
        player.GetTransform().SetRotation(engine::EulerDegrees(0.0f, euler.y, 0.0f));
        if (Rival* rival = engine::TheIfAny<Rival>()) rival->SuspendStop();
    });
}

void CutSceneManager::Ending(const char* event, const char* scene) {
    Analytics::Report(event);
    // Reached with or without a fade: after the rival's catch this takes the full dark away, and
    // after the player cat's the image is normally inactive already.
    if (engine::UiImage* image = darkImage.Get()) image->GetNode().SetActive(false);
    if (auto* scenes = engine::SceneManager::Current()) scenes->LoadScene(scene);
}

}  // namespace game
