// SPDX-License-Identifier: MIT
#include "game/player/CatPlayer.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MoverHit.h"
#include "engine/scene/Instance.h"
#include "game/granny/Granny.h"
#include "game/objects/FishSwimming.h"

namespace game {

// Keeps the cat's flags in step with what is seen: hiding switches the legs, and catching hangs
// the fish on the body. A body hit is passed on to the granny only when it is her head.
const engine::FieldTable& CatPlayer::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<CatPlayer>()
                                                .State("inBox", &CatPlayer::inBox)
                                                .State("withFish", &CatPlayer::withFish)
                                                .Config("catLegsMesh", &CatPlayer::catLegsMesh)
                                                .State("catchedFish", &CatPlayer::catchedFish)
                                                .Config("fishPos", &CatPlayer::fishPos)
                                                .Build();
    return table;
}

void CatPlayer::SetInBox(bool value) {
    catLegsMesh->SetActive(!value);
    inBox = value;
}

void CatPlayer::CatchFish(engine::Node& fish) {
    catchedFish = &fish;
    withFish = true;
    // What animates or swims the fish is removed, so that it does not move the fish off the
    // holding point.
    for (engine::Animator* animator : fish.GetComponents<engine::Animator>()) animator->Destroy();
    for (FishSwimming* swimming : fish.GetComponents<FishSwimming>()) swimming->Destroy();
    fish.SetParent(&*fishPos, false);
    // Local values count from the new parent, so they are reset after SetParent; the fish then
    // sits exactly at fishPos.
    fish.GetTransform().SetLocalPosition(engine::Vec3{0.0f});
    fish.GetTransform().SetLocalRotation(engine::kIdentity);
}

void CatPlayer::OnMoverHit(const engine::MoverHit& hit) {
    const engine::Collider* collider = hit.collider.Get();
    // The collider can be null and is checked first. Each matching hit calls the granny again,
    // since nothing is remembered here.
    if (!collider || !collider->GetNode().CompareTag("GrannyHead")) return;
    engine::The<Granny>().HitByCat();
}

}  // namespace game
