// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Node.h"
#include "engine/ui/UiImage.h"

namespace game {

// The cut-scene director of the story house. Each catch darkens the screen over two seconds; if the tally
// shows the story decided, it reports the winner and loads the ending ("CutScene4" when the ginger cat's
// marks are full, at once and with no dark; "CutScene3" when the black cat's are, after the dark), and
// otherwise it hands over to the caught cat's in-house film while the screen clears over a second: the play
// objects go and the film's object comes. When the film ends (its relay calls CutSceneEnded) play comes back
// through the ad gate: the granny calms down, the player cat may move again, level, where the granny put it,
// and the rival walks on.
class CutSceneManager final : public engine::Component {
public:
    static constexpr float kDarkenTime = 2.0f;  // seconds of the fade to dark
    static constexpr float kClearTime = 1.0f;   // seconds of the fade back
    static constexpr const char* kBlackCatWinsScene = "CutScene4";
    static constexpr const char* kGingerCatWinsScene = "CutScene3";

    static inline CutSceneManager* Instance = nullptr;  // the house's director, set at creation

    engine::Ref<engine::Node> cat;          // the player cat
    engine::Ref<engine::Node> catOpponent;  // the rival black cat
    engine::Ref<engine::Node> granny;       // the granny
    // The in-house films, inactive in play: after a catch of the player cat, and after one of the rival.
    engine::Ref<engine::Node> cutSceneAnimationPlayerCat;
    engine::Ref<engine::Node> cutSceneAnimationEnemyCat;
    engine::Ref<engine::Node> canvasSleepEyes;  // the box's sleep-eyes overlay's canvas
    engine::Ref<engine::Node> canvas;           // the play canvas
    // The fade to dark: a full-screen image, inactive in play; only its alpha is animated.
    engine::Ref<engine::UiImage> darkImage;

    // The granny has carried the caught player cat to her catch position (its mark is already on the tally).
    void StartCutSceneWithPlayerCat();
    // The granny has reached the rival (its mark follows at once).
    void StartCutSceneWithEnemyCat();
    // The cut scene is over: back to play through the ad gate.
    void CutSceneEnded();

    static const engine::FieldTable& Fields();

protected:
    void OnCreate() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }

private:
    // Darkens the screen over kDarkenTime, then runs `then`.
    void FadeToDark(std::function<void()> then);
    // The caught cat's film takes the play objects' place as the screen clears.
    void HandOver(engine::Node& film);
    void FadeBack();
    // Reports the winner and loads the ending scene.
    void Ending(const char* event, const char* scene);
};

}  // namespace game
