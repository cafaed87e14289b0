// SPDX-License-Identifier: MIT
#include "game/objects/Limb.h"

#include <span>

#include "engine/audio/Audio.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Contact.h"

namespace game {

// Plays a random knock sound where the limb touches something, unless that is the granny or the
// last sound is under a second old. `coolDownTime` holds when that sound played, not a time left.
const engine::FieldTable& Limb::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<Limb>()
                                                .Config("clips", &Limb::clips)
                                                .State("coolDownTime", &Limb::coolDownTime)
                                                .Unit("s")
                                                .Build();
    return table;
}

void Limb::OnContactBegin(const engine::Contact& contact) {
    if (contact.otherTag == "Granny" || contact.otherTag == "GrannyHead") return;
    if (engine::Time::Now() - coolDownTime < kCoolDown) return;
    const auto* clip = engine::Random::Pick(std::span<const engine::AssetRef<engine::SoundClip>>(clips));
    // Leaving before the time is stored means that a knock without a sound starts no cooldown.
    if (!clip) return;
    engine::Audio::PlayClipAtPoint(GetScene(), *clip, GetTransform().Position());
    coolDownTime = engine::Time::Now();
}

}  // namespace game
