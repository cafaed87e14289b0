// SPDX-License-Identifier: MIT
#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace game {

// The house's music: a calm track and a suspense track that the granny and the cut scenes cross-fade. A chase
// restarts the suspense track and fades it in over 1 s while the calm one fades out; calming down restarts
// the calm track and fades back. A quick fade (0.3 s) returns to the calm track without restarting either. A
// faded-out track keeps playing, silent; only turning the radio off stops them. Every story and sandbox scene
// holds one; which track plays at the start, and how loud, is the sources' own configuration.
class Radio final : public engine::Component {
public:
    static constexpr float kFadeTime = 1.0f;       // seconds of a chase cross-fade
    static constexpr float kQuickFadeTime = 0.3f;  // seconds of the quick return to calm

    static inline Radio* Instance = nullptr;  // the radio of the scene (the last one created)

    engine::Ref<engine::AudioSource> suspense;  // the chase music
    engine::Ref<engine::AudioSource> casual;    // the calm music

    // To the suspense track (true) or back to the calm one (false), restarting the track faded in.
    void ChasingCat(bool isChasing);
    // A quick fade back to the calm track, restarting nothing.
    void LowDownRadio();
    // Stops both tracks.
    void TurnOffRadio();

    static const engine::FieldTable& Fields();

protected:
    void OnCreate() override { Instance = this; }
    // The pointer would dangle once the scene that made it is gone.
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }

private:
    void Fade(float suspenseVolume, float casualVolume, float seconds);
};

}  // namespace game
