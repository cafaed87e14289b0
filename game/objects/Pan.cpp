// SPDX-License-Identifier: MIT
#include "game/objects/Pan.h"

#include <span>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Instance.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/granny/Granny.h"
#include "game/objects/MischiefDone.h"
#include "game/player/CatPlayer.h"

namespace game {

// Takes the fish the cat carries, fries it over `kFryingTime` and lets the cat eat it. `fish` and
// `cooked` hold the state: no fish, a raw fish, a cooked one. ActWithObject moves it on from the
// first and the last, while the end of a tween started by StartFrying turns raw into cooked.
// OnUpdate works out `activated` from the same state, the flame and the cat.
const engine::FieldTable& Pan::Fields() {
    static const engine::FieldTable table =
        engine::FieldTable::Of<Pan>()
            .Inherit(ActionObject::Fields())
            .Config("gasFlame", &Pan::gasFlame)
            .State("fish", &Pan::fish)
            .State("cooked", &Pan::cooked)
            .Config("fryedFishColor", &Pan::fryedFishColor)
            .Config("fryedFishEmissionColor", &Pan::fryedFishEmissionColor)
            .Config("eat", &Pan::eat)
            .Operation("StartFrying", &Pan::StartFrying)
            .Build();
    return table;
}

void Pan::OnUpdate() {
    const CatPlayer* cat = engine::TheIfAny<CatPlayer>();
    const bool empty = !fish;
    const bool fishForTheFire = gasFlame->activated && empty && cat && cat->withFish;
    const bool mealReady = !empty && cooked;
    // Here `activated` means that there is nothing to do at the pan, and it can turn false again.
    // With a raw fish in it both cases are false, so it stays true until the fish is cooked.
    activated = !(fishForTheFire || mealReady);
}

void Pan::ActWithObject() {
    if (!fish) {
        TakeFish();
    } else if (cooked) {
        EatFish();
    }
}

void Pan::TakeFish() {
    CatPlayer* cat = engine::TheIfAny<CatPlayer>();
    engine::Node* carried = cat ? cat->catchedFish.Get() : nullptr;
    if (!carried) return;
    // The fish itself moves into the pan, no copy is made; clearing its local position and
    // rotation puts it at the pan's origin.
    carried->SetParent(&GetNode(), false);
    carried->GetTransform().SetLocalPosition(engine::Vec3{0.0f});
    carried->GetTransform().SetLocalRotation(engine::kIdentity);
    fish = carried;
    cat->catchedFish = nullptr;
    cat->withFish = false;
    // Needs `fish` to be set already, since it reads the node from there.
    StartFrying();
}

void Pan::EatFish() {
    const auto* clip = engine::Random::Pick(std::span<const engine::AssetRef<engine::SoundClip>>(eat));
    if (clip) engine::Audio::PlayClipAtPoint(GetScene(), *clip, GetTransform().Position());
    fish->Destroy();
    fish = nullptr;
    // Cleared with the fish, or the next one would count as cooked the moment it went in.
    cooked = false;
    mischief::Done(GetScene(), MischiefKind::Pan);
    engine::The<Granny>().ForceCheckForCat();
}

void Pan::StartFrying() {
    engine::Node& frying = *fish;
    auto* renderer = frying.GetComponentInChildren<engine::MeshRenderer>(true);
    if (!renderer || !renderer->GetMaterial()) {
        // A fish with nothing to colour still fries in its time, so the pan never sticks with a raw fish.
        engine::Log::Warning("content: the fish " + frying.Path() + " in the pan " + GetNode().Path() +
                             " has no mesh renderer with a material to fry");
        // The empty setter makes this tween a plain timer.
        engine::tween::Value(GetScene(), *this, 0.0f, 1.0f, kFryingTime, [](float) {}).OnComplete([this] {
            cooked = true;
        });
        return;
    }
    engine::Material* material = renderer->GetMaterial();
    engine::tween::ColorTo(
        GetScene(), *renderer, [material] { return material->emissionColor; },
        [material](engine::Color c) { material->emissionColor = c; }, fryedFishEmissionColor, kFryingTime);
    // Both colours take the same time, so one completion is enough to mark the fish cooked.
    engine::tween::ColorTo(
        GetScene(), *renderer, [material] { return material->color; },
        [material](engine::Color c) { material->color = c; }, fryedFishColor, kFryingTime)
        .OnComplete([this] { cooked = true; });
}

}  // namespace game
