// SPDX-License-Identifier: MIT
#include "game/objects/Radio.h"

#include "engine/audio/AudioTween.h"
#include "engine/scene/Scene.h"

namespace game {

// Mixes two tracks by moving their volumes in opposite directions. ChasingCat restarts the track
// that is coming up and LowDownRadio restarts none, but both end in Fade, which takes one volume
// to 1 and the other to 0 over the given time. TurnOffRadio stops the sources and leaves their
// volumes alone.
const engine::FieldTable& Radio::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<Radio>()
                                                .Config("suspense", &Radio::suspense)
                                                .Config("casual", &Radio::casual)
                                                .Operation("LowDownRadio", &Radio::LowDownRadio)
                                                .Operation("TurnOffRadio", &Radio::TurnOffRadio)
                                                .Build();
    return table;
}

void Radio::ChasingCat(bool isChasing) {
    if (isChasing) {
        suspense->Play();
        Fade(1.0f, 0.0f, kFadeTime);
    } else {
        casual->Play();
        Fade(0.0f, 1.0f, kFadeTime);
    }
}

// The end volumes are those of ChasingCat(false); without Play, a casual track that was stopped
// stays stopped.
void Radio::LowDownRadio() { Fade(0.0f, 1.0f, kQuickFadeTime); }

void Radio::TurnOffRadio() {
    suspense->Stop();
    casual->Stop();
}

void Radio::Fade(float suspenseVolume, float casualVolume, float seconds) {
    engine::AudioSource& chase = *suspense;
    engine::AudioSource& calm = *casual;
    // A fade still under way would pull the volume back toward its own end.
    GetScene().Tweens().KillAll(chase);
    // Both sources need this, since a fade moves both volumes.
    GetScene().Tweens().KillAll(calm);
    engine::tween::Volume(chase, suspenseVolume, seconds);
    engine::tween::Volume(calm, casualVolume, seconds);
}

}  // namespace game
