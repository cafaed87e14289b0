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
//
// Scene keys: "layer" (AudioSource path: the chase part, looping, on the music bus), "follow" (AudioSource
// path: the track it keeps time with), "nearDistance" (units, 2: at her closest the layer is at full level),
// "farDistance" (units, 8: this far off and beyond it plays at farVolume), "farVolume" (0..1, 0.5),
// "riseTime" (seconds from silence to full, 0.8), "fallTime" (seconds from full to silence, 2).
// Run-time state: "level" (the layer's volume now).
class ChaseMusic final : public engine::Component {
public:
    static constexpr float kSyncTolerance = 0.05f;  // seconds the layer may drift from its track

    engine::Ref<engine::AudioSource> layer;   // the chase part
    engine::Ref<engine::AudioSource> follow;  // the track it keeps time with
    float nearDistance = 2.0f;                // units: full level at or within
    float farDistance = 8.0f;                 // units: farVolume at or beyond
    float farVolume = 0.5f;                   // level while she is still far off
    float riseTime = 0.8f;                    // seconds from silence to full
    float fallTime = 2.0f;                    // seconds from full to silence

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
