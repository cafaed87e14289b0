// SPDX-License-Identifier: MIT
#include "game/granny/GrannyMechanics.h"

#include "engine/render/DebugLines.h"

namespace game {

void GrannyMechanics::OnLateUpdate() {
    if (engine::DebugLines::IsEnabled()) DrawDebug();
    // One moment an alert: the flag outlives the sighting's frame while the alert runs, and a sighting while
    // she is calm (the frame her looking out ends) is a moment of its own.
    const bool moment = _sighted && !alarmRaised;
    _sighted = false;
    alarmRaised = (alarmRaised || moment) && chasingCat;
    if (!moment) return;
    spottedSting->Play();
    spottedMark->Play();
}

}  // namespace game
