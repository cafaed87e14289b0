// SPDX-License-Identifier: MIT
#include "game/granny/GrannyStory.h"

#include "engine/anim/Ragdoll.h"
#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/scene/Instance.h"
#include "engine/scene/SceneManager.h"
#include "game/objects/OwnComponent.h"
#include "game/objects/Radio.h"
#include "game/player/CatPlayer.h"
#include "game/shell/DebugKeys.h"
#include "game/story/BadsCount.h"
#include "game/story/Tutorial.h"

namespace game {

const engine::FieldTable& GrannyStory::Fields() {
    static const engine::FieldTable table =
        engine::FieldTable::Of<GrannyStory>()
            .Inherit(GrannyMechanics::Fields())
            .Config("regularSpeed", &GrannyStory::regularSpeed)
            .Unit("units/s")
            .AtLeast(0.0)
            .Config("chaseSpeed", &GrannyStory::chaseSpeed)
            .Unit("units/s")
            .AtLeast(0.0)
            .Config("catCatchedPos", &GrannyStory::catCatchedPos)
            .Config("walkToCallPointMaxTime", &GrannyStory::walkToCallPointMaxTime)
            .Unit("s")
            .AtLeast(0.0)
            .State("walkToCallPointStartTime", &GrannyStory::walkToCallPointStartTime)
            .Unit("s")
            .State<engine::Ref<engine::NavAgent>>("_agent", &GrannyStory::_navAgent)
            .Operation("ReloadScene", &GrannyStory::ReloadScene)
            .Build();
    return table;
}

void GrannyStory::OnStart() {
    DoRagdoll(false);
    if (Tutorial::IsComplete()) Fire("walk");
    StoreEyeRest();
}

void GrannyStory::OnUpdate() {
    DebugKeys();
    MoodStep();
    EyeContact();
}

void GrannyStory::DebugKeys() {
    if (DebugKeyDown("R")) {
        cat = &engine::The<CatPlayer>().GetNode();
        ChasePlayerCat();
    }
    if (DebugKeyDown("N")) {
        chasingCat = false;
        Fire("stay");
        MakeGrannyKind();
    }
}

void GrannyStory::MoodStep() {
    switch (grannyMood) {
        case GrannyMood::Normal:
            Agent().speed = regularSpeed;
            MoodFace(GrannyMood::Normal);
            engine::The<BadsCount>().MakeGrannyMoodGood();
            if (Tutorial::IsComplete()) IdleWalking();
            break;
        case GrannyMood::Angry:
            Agent().speed = chaseSpeed;
            MoodFace(GrannyMood::Angry);
            engine::The<BadsCount>().MakeGrannyMoodBad();
            // Before the tutorial is done her alert waits where it stands; the fist threat turns her anyway.
            if (InState("FistThreat")) {
                FistThreatTurn();
            } else if (Tutorial::IsComplete()) {
                ChaseCat();
            }
            break;
        case GrannyMood::Kind:
            Agent().speed = regularSpeed;
            MoodFace(GrannyMood::Kind);
            break;
    }
}

engine::Vec3 GrannyStory::LookAtTarget() const {
    if (IsPlayerCat(cat.Get())) return lookPoint->GetTransform().Position() - engine::kUp * kLookPointDrop;
    return cat->GetTransform().Position();
}

GrannyPhaseInputs GrannyStory::PhaseInputs() const {
    GrannyPhaseInputs in = SharedPhaseInputs(grannyMood);
    in.tutorialComplete = Tutorial::IsComplete();
    in.catches = true;
    return in;
}

bool GrannyStory::IsPlayerCat(const engine::Node* node) const {
    return node && engine::TheIfAny<CatPlayer>() && node == &engine::TheIfAny<CatPlayer>()->GetNode();
}

void GrannyStory::CallGranny(engine::Vec3 point) {
    walkToCallPointStartTime = engine::Time::Now();
    callPoint = point;
    chasingCat = true;
    engine::The<Radio>().ChasingCat(true);
    Fire("walk");
    lookout = false;
    MakeGrannyAngry();
    engine::Audio::PlayClipAtPoint(GetScene(), hmm, GetTransform().Position());
}

void GrannyStory::ForceCheckForCat() {
    if (!LookForCat()) return;
    // Whichever cat she saw, the kitchen's mischief was the player cat's.
    SpotPlayerCat();
}

void GrannyStory::HitByCat() {
    SpotPlayerCat();
}

void GrannyStory::SpotPlayerCat() {
    cat = &engine::The<CatPlayer>().GetNode();
    catSpotted = true;
    lookout = false;
    ChasePlayerCat();
}

void GrannyStory::ChasePlayerCat() {
    chasingCat = true;
    engine::The<Radio>().ChasingCat(true);
    Fire("walk");
    MakeGrannyAngry();
}

void GrannyStory::MakeGrannyAngry() {
    Anim().speed = kAngrySpeed;
    onPoint = false;
    sitOn = false;
    Agent().SetEnabled(true);
    chased = false;
    grannyMood = GrannyMood::Angry;
}

void GrannyStory::MakeGrannyNormal() {
    catSpotted = false;
    Anim().speed = 1.0f;
    onPoint = false;
    sitOn = false;
    Agent().SetEnabled(true);
    chasingCat = false;
    chased = false;
    aimed = false;
    grannyMood = GrannyMood::Normal;
    Fire("walk");
    engine::The<Radio>().ChasingCat(false);
}

void GrannyStory::MakeGrannyKind() {
    grannyMood = GrannyMood::Normal;
}

void GrannyStory::DoRagdoll(bool isRagdoll) {
    OwnComponent<engine::Ragdoll>(*this, "granny ragdoll").SetRagdoll(isRagdoll);
    Anim().SetEnabled(!isRagdoll);
    ActivateRigidbodies(isRagdoll);
}

void GrannyStory::ReloadScene() {
    if (auto* scenes = engine::SceneManager::Current()) scenes->LoadScene(0);
}

}  // namespace game
