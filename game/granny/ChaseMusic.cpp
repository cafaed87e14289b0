// SPDX-License-Identifier: MIT
#include "game/granny/ChaseMusic.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/scene/Instance.h"
#include "game/granny/GrannyMechanics.h"
#include "game/player/CatPlayer.h"

namespace game {

// Fades one audio part in and out with the granny's chase and holds it at the play position of
// another. Each update asks TargetLevel for a goal, moves level towards it at the rise or fall
// rate and writes it to the part's volume. While level is above zero KeepTime starts or re-seeks
// the part; at zero it is stopped. Level carries over between updates, so a chase resumed during a
// fade climbs from the volume reached.
const engine::FieldTable& ChaseMusic::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<ChaseMusic>()
                                                .Config("layer", &ChaseMusic::layer)
                                                .Config("follow", &ChaseMusic::follow)
                                                .Config("nearDistance", &ChaseMusic::nearDistance)
                                                .Unit("units")
                                                .AtLeast(0.0)
                                                .Config("farDistance", &ChaseMusic::farDistance)
                                                .Unit("units")
                                                .AtLeast(0.0)
                                                .Config("farVolume", &ChaseMusic::farVolume)
                                                .Range(0.0, 1.0)
                                                .Config("riseTime", &ChaseMusic::riseTime)
                                                .Unit("s")
                                                .AtLeast(0.0)
                                                .Config("fallTime", &ChaseMusic::fallTime)
                                                .Unit("s")
                                                .AtLeast(0.0)
                                                .State("level", &ChaseMusic::level)
                                                .Range(0.0, 1.0)
                                                .Build();
    return table;
}

float ChaseMusic::TargetLevel() const {
    const auto* granny = dynamic_cast<const GrannyMechanics*>(engine::TheIfAny<Granny>());
    if (!granny || !granny->chasingCat || !granny->catSpotted) return 0.0f;
    const engine::Node* cat = granny->cat.Get();
    if (const CatPlayer* player = engine::TheIfAny<CatPlayer>(); !cat && player) cat = &player->GetNode();
    if (!cat) return farVolume;
    const float distance = glm::distance(granny->GetTransform().Position(), cat->GetTransform().Position());
    // The floor keeps the division below valid when farDistance is not greater than nearDistance.
    const float span = std::max(0.01f, farDistance - nearDistance);
    const float nearness = std::clamp((farDistance - distance) / span, 0.0f, 1.0f);
    // With the default distances and volume, a cat 5 units away gives nearness (8 - 5) / 6 = 0.5
    // and a level of 0.5 + 0.5 * 0.5 = 0.75.
    return farVolume + (1.0f - farVolume) * nearness;
}

void ChaseMusic::OnUpdate() {
    const float target = TargetLevel();
    const float seconds = engine::Time::DeltaTime();
    // The times are for a full sweep: a fallTime of 2 s gives 0.5 per second, so a fade from 0.75
    // takes 1.5 s.
    const float rate = target > level ? 1.0f / std::max(0.01f, riseTime) : 1.0f / std::max(0.01f, fallTime);
    level = engine::MoveTowards(level, target, rate * seconds);
    engine::AudioSource& part = *layer;
    part.volume = level;
    if (level > 0.0f) {
        KeepTime();
    } else if (part.IsPlaying()) {
        // Silent, it waits stopped, so the next chase starts it in time again.
        part.Stop();
    }
}

void ChaseMusic::KeepTime() {
    engine::AudioSource& part = *layer;
    const engine::AudioSource& track = *follow;
    const float length = part.clip ? part.clip->Duration() : 0.0f;
    if (length <= 0.0f) return;
    const float place = std::fmod(track.Time(), length);
    if (!part.IsPlaying()) {
        part.Play();
        part.SetTime(place);
        return;
    }
    // A chase that restarts the track mid-chase would leave the layer a bar out.
    const float drift = std::fabs(part.Time() - place);
    // Drift is measured round the loop: in an 8 s clip, 7.98 against 0.02 is 0.04 s apart, not
    // 7.96, and needs no seek.
    if (std::min(drift, length - drift) > kSyncTolerance) part.SetTime(place);
}

}  // namespace game
