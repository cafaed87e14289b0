// SPDX-License-Identifier: MIT
#include "game/objects/Aquarium.h"

#include "engine/scene/Instance.h"
#include "engine/scene/Node.h"
#include "game/objects/FishMotion.h"
#include "game/objects/MischiefDone.h"
#include "game/player/CatPlayer.h"
#include "game/services/Analytics.h"

namespace game {

// Keeps the aquarium's offer in step with what the cat carries, and hands over one fish for each
// act.
const engine::FieldTable& Aquarium::Fields() {
    static const engine::FieldTable table =
        engine::FieldTable::Of<Aquarium>().Inherit(ActionObject::Fields()).Build();
    return table;
}

void Aquarium::OnUpdate() {
    // Without a cat in the scene, activated keeps its last value.
    if (const CatPlayer* cat = engine::TheIfAny<CatPlayer>()) activated = cat->withFish;
}

void Aquarium::ActWithObject() {
    for (FishMotion* motion : GetNode().GetComponentsInChildren<FishMotion>()) {
        engine::Node& fish = motion->GetNode();
        // A tagged fish is skipped, not a reason to stop: if the first of three is tagged, the
        // second is caught and the third stays.
        if (fish.CompareTag("FishBlow")) continue;
        engine::The<CatPlayer>().CatchFish(fish);
        Analytics::ReportObject("Fish");
        mischief::Done(GetScene(), MischiefKind::Fish);
        return;
    }
}

}  // namespace game
