// SPDX-License-Identifier: MIT
#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace game {

// The chase layer over the radio's suspense track: a driving part that rises while the granny chases the cat
// she has spotted and falls away when the chase ends, louder the nearer she comes. It plays in time with the
// track it rides on (the suspense track, which a chase restarts), and is silent and stopped otherwise. The
// radio's own two tracks and their cross-fades are not touched.
class ChaseMusic final : public engine::Component {
public:
    static constexpr float kSyncTolerance = 0.05f;  // seconds the layer may drift from its track

    engine::Ref<engine::AudioSource> layer;   // the chase part, looping, on the music bus
    engine::Ref<engine::AudioSource> follow;  // the track it keeps time with
    float nearDistance = 2.0f;                // full level at or within
    float farDistance = 8.0f;                 // farVolume at or beyond
    float farVolume = 0.5f;                   // level while she is still far off
    float riseTime = 0.8f;                    // from silence to full
    float fallTime = 2.0f;                    // from full to silence

    float level = 0.0f;  // the layer's volume now

    // The level the layer heads for now: 0 unless she chases a spotted cat.
    float TargetLevel() const;

    static const engine::FieldTable& Fields();

private:
    void OnUpdate() override;
    // Starts the layer, or brings it back in step, at the follow track's place.
    void KeepTime();
};

}  // namespace game
