// SPDX-License-Identifier: MIT
#include "game/granny/GrannyStory.h"

#include "engine/anim/Ragdoll.h"
#include "engine/audio/Audio.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "game/objects/OwnComponent.h"
#include "game/objects/Radio.h"
#include "game/player/CatPlayer.h"
#include "game/story/BadsCount.h"
#include "game/story/Tutorial.h"

namespace game {

namespace {
// Runs the story granny's frame and takes in the alerts that change what she does. An alert (a
// noise, a bump on the head, a forced look) only sets the shared flags, the target cat and
// grannyMood; the next MoodStep reads the mood for speed, face and tally and, while she is angry,
// lets ChaseCat act on chasingCat, catSpotted, chased and aimed. MakeGrannyNormal clears those
// flags together, so the next noise starts as an investigation and not as a leftover chase.
Radio& TheRadio() {
    if (!Radio::Instance) throw engine::MissingReference("Radio.Instance");
    return *Radio::Instance;
}
// MoodStep asks for the tally on every normal or angry frame, so a scene without one throws from
// her update and not just at a catch.
BadsCount& TheTally() {
    if (!BadsCount::Instance) throw engine::MissingReference("BadsCount.Instance");
    return *BadsCount::Instance;
}
engine::Node& PlayerCatNode() {
    if (!CatPlayer::Instance) throw engine::MissingReference("CatPlayer.Instance");
    return CatPlayer::Instance->GetNode();
}
}  // namespace

const engine::FieldTable& GrannyStory::Fields() {
    // Built once, on the first call. The key "_agent" binds the member _navAgent, so the two names
    // differ here.
    static const engine::FieldTable table =
        engine::FieldTable::Of<GrannyStory>()
            .Inherit(GrannyMechanics::Fields())
            .Config("regularSpeed", &GrannyStory::regularSpeed)
            .Config("chaseSpeed", &GrannyStory::chaseSpeed)
            .Config("catCatchedPos", &GrannyStory::catCatchedPos)
            .Config("walkToCallPointMaxTime", &GrannyStory::walkToCallPointMaxTime)
            .State("walkToCallPointStartTime", &GrannyStory::walkToCallPointStartTime)
            .State<engine::Ref<engine::NavAgent>>("_agent", &GrannyStory::_navAgent)
            .Operation("ReloadScene", &GrannyStory::ReloadScene)
            .Build();
    return table;
}

void GrannyStory::OnStart() {
    DoRagdoll(false);
    // Before the tutorial is done no walk is fired here; MoodStep checks again each frame and
    // begins IdleWalking once it is complete.
    if (Tutorial::IsComplete()) Fire("walk");
    StoreEyeRest();
}

void GrannyStory::OnUpdate() {
    // Keys come first so that a press already counts in this frame's MoodStep; EyeContact comes
    // last, after the mood step may have changed the target cat.
    DebugKeys();
    MoodStep();
    EyeContact();
}

void GrannyStory::DebugKeys() {
    const engine::Input& input = engine::Input::Current();
    if (input.GetKeyDown("R")) {
        cat = &PlayerCatNode();
        ChasePlayerCat();
    }
    if (input.GetKeyDown("N")) {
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
            TheTally().MakeGrannyMoodGood();
            if (Tutorial::IsComplete()) IdleWalking();
            break;
        case GrannyMood::Angry:
            // Set again every frame, so it also holds through the fist threat: a chase that times
            // out clears chasingCat but leaves her angry until the delayed MakeGrannyNormal.
            Agent().speed = chaseSpeed;
            MoodFace(GrannyMood::Angry);
            TheTally().MakeGrannyMoodBad();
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
    // For the player cat her gaze follows lookPoint, not the cat's own node: with lookPoint at
    // height 1.0 she looks at 0.6. Any other target is looked at directly, so cat must be set.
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
    // Compares node identity. A null node or an absent player cat gives false, where PlayerCatNode
    // would throw.
    return node && CatPlayer::Instance && node == &CatPlayer::Instance->GetNode();
}

void GrannyStory::CallGranny(engine::Vec3 point) {
    // Each call restarts the investigation's clock: with a limit of 20 seconds, a call at 10 runs
    // out at 30, but a second one at 25 moves that to 45.
    walkToCallPointStartTime = engine::Time::Now();
    callPoint = point;
    chasingCat = true;
    TheRadio().ChasingCat(true);
    Fire("walk");
    // Investigate fires "lookout" only while this is false, so clearing it lets her look around
    // again at the new point.
    lookout = false;
    MakeGrannyAngry();
    engine::Audio::PlayClipAtPoint(GetScene(), hmm, GetTransform().Position());
}

void GrannyStory::ForceCheckForCat() {
    // A successful look has also stamped chaseStartTime, so the chase that follows gets its full
    // time.
    if (!LookForCat()) return;
    // Whichever cat she saw, the kitchen's mischief was the player cat's.
    SpotPlayerCat();
}

void GrannyStory::HitByCat() {
    SpotPlayerCat();
}

void GrannyStory::SpotPlayerCat() {
    cat = &PlayerCatNode();
    // This flag makes ChaseCat choose Chase over Investigate, so she heads for the cat and not for
    // the last call point.
    catSpotted = true;
    lookout = false;
    ChasePlayerCat();
}

void GrannyStory::ChasePlayerCat() {
    chasingCat = true;
    TheRadio().ChasingCat(true);
    Fire("walk");
    MakeGrannyAngry();
}

void GrannyStory::MakeGrannyAngry() {
    Anim().speed = kAngrySpeed;
    onPoint = false;
    sitOn = false;
    // A catch and a timed-out chase both disable the agent; without this she could not walk to the
    // next alert.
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
    TheRadio().ChasingCat(false);
}

void GrannyStory::MakeGrannyKind() {
    grannyMood = GrannyMood::Normal;
}

void GrannyStory::DoRagdoll(bool isRagdoll) {
    OwnComponent<engine::Ragdoll>(*this, "granny ragdoll").SetRagdoll(isRagdoll);
    // The animator runs exactly when the ragdoll does not, so they do not both pose her.
    Anim().SetEnabled(!isRagdoll);
    ActivateRigidbodies(isRagdoll);
}

void GrannyStory::ReloadScene() {
    if (auto* scenes = engine::SceneManager::Current()) scenes->LoadScene(0);
}

}  // namespace game
