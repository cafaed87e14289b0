// SPDX-License-Identifier: MIT
#include "game/objects/Sausage.h"

#include <span>

#include "engine/audio/Audio.h"
#include "engine/core/Random.h"
#include "engine/scene/Instance.h"
#include "engine/scene/Node.h"
#include "game/granny/Granny.h"
#include "game/objects/MischiefDone.h"
#include "game/objects/Sausages.h"

namespace game {

// Eats one sausage in a single pass: check the bunch above, play a sound, switch the node off,
// then report the mischief and alert the granny. The gate is the bunch's own activated flag, which
// Sausages::ActWithObject sets.
const engine::FieldTable& Sausage::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<Sausage>()
                                                .Inherit(ActionObject::Fields())
                                                .Config("eat", &Sausage::eat)
                                                .Build();
    return table;
}

void Sausage::ActWithObject() {
    const Sausages* bunch = GetNode().GetComponentInParent<Sausages>();
    if (!bunch) throw engine::MissingReference("Sausage bunch (a Sausages above it)");
    if (!bunch->activated) return;
    const auto* clip = engine::Random::Pick(std::span<const engine::AssetRef<engine::SoundClip>>(eat));
    // A null pick skips only the sound; the sausage is still eaten. The clip plays at a position
    // in the scene, as this node is switched off below.
    if (clip) engine::Audio::PlayClipAtPoint(GetScene(), *clip, GetTransform().Position());
    activated = true;
    GetNode().SetActive(false);
    mischief::Done(GetScene(), MischiefKind::Sausage);
    engine::The<Granny>().ForceCheckForCat();
}

}  // namespace game
