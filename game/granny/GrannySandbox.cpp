// SPDX-License-Identifier: MIT
#include "game/granny/GrannySandbox.h"

#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/scene/Instance.h"
#include "engine/scene/SceneManager.h"
#include "game/objects/Radio.h"
#include "game/player/CatPlayer.h"
#include "game/player/SleepEyes.h"
#include "game/shell/AdGatePass.h"
#include "game/shell/DebugKeys.h"
#include "game/shell/Vibration.h"

namespace game {

// Drives the sandbox granny's frame step and the calls that change her mood. OnUpdate lets
// grannyMood choose between ChaseCat and IdleWalking, while calls such as CallGranny and HitByPan
// set the flags, triggers and chase clock that the next frame acts on. MakeGrannyAngry and
// MakeGrannyNormal switch between the two modes and bring the pan out or put it away through one
// shared tween, _panTween.
const engine::FieldTable& GrannySandbox::Fields() {
    static const engine::FieldTable table =
        engine::FieldTable::Of<GrannySandbox>()
            .Inherit(GrannyMechanics::Fields())
            .Config("pan", &GrannySandbox::pan)
            .Config("hitByPan", &GrannySandbox::hitByPan)
            .Config("panWhoosh", &GrannySandbox::panWhoosh)
            .Config("grunt", &GrannySandbox::grunt)
            .Config("matchHitOffsetFloat", &GrannySandbox::matchHitOffsetFloat)
            .Range(0.0, 1.0)
            .Enum("workingMood", &GrannySandbox::grannyMood, {"Normal", "Angry", "Kind"}, false)
            .State("hitDir", &GrannySandbox::hitDir)
            .State("knockout", &GrannySandbox::knockout)
            .State<engine::Ref<engine::NavAgent>>("agent", &GrannySandbox::_navAgent)
            .Operation("HitByPan", &GrannySandbox::HitByPan)
            .Operation("ReloadScene", &GrannySandbox::ReloadScene)
            .Build();
    return table;
}

void GrannySandbox::OnStart() {
    DoRagdoll(false);
    Fire("walk");
    // The rest rotations must be taken before the first EyeContact turns the eyes.
    StoreEyeRest();
}

void GrannySandbox::OnUpdate() {
    DebugKeys();
    if (knockout) return;
    if (grannyMood == GrannyMood::Angry) {
        MoodFace(GrannyMood::Angry);
        // Her mood stays Angry through the fist threat until the delayed MakeGrannyNormal runs, so
        // the animation state is what keeps ChaseCat out meanwhile.
        if (InState("FistThreat")) {
            FistThreatTurn();
        } else {
            ChaseCat();
        }
    } else {
        MoodFace(GrannyMood::Normal);
        IdleWalking();
    }
    EyeContact();
}

void GrannySandbox::DebugKeys() {
    if (DebugKeyDown("R")) ChasePlayerCat();
    if (DebugKeyDown("N")) {
        chasingCat = false;
        Fire("stay");
        MakeGrannyKind();
    }
}

engine::Vec3 GrannySandbox::LookAtTarget() const {
    return lookPoint->GetTransform().Position();
}

GrannyPhaseInputs GrannySandbox::PhaseInputs() const {
    GrannyPhaseInputs in = SharedPhaseInputs(grannyMood);
    in.knockout = knockout;
    return in;
}

void GrannySandbox::CallGranny(engine::Vec3 point) {
    // The clock starts again from the noise, but catSpotted is left as it was: if an earlier
    // sighting set it, ChaseCat goes to Chase, otherwise to Investigate at callPoint.
    chaseStartTime = engine::Time::Now();
    callPoint = point;
    chasingCat = true;
    engine::The<Radio>().ChasingCat(true);
    Fire("walkpan");
    MakeGrannyAngry();
    lookout = false;
    engine::Audio::PlayClipAtPoint(GetScene(), hmm, GetTransform().Position());
}

void GrannySandbox::ForceCheckForCat() {
    if (!LookForCat()) return;
    cat = &engine::The<CatPlayer>().GetNode();
    chasingCat = true;
    catSpotted = true;
    lookout = false;
    engine::The<Radio>().ChasingCat(true);
    Fire("walkpan");
    MakeGrannyAngry();
}

void GrannySandbox::ChasePlayerCat() {
    chasingCat = true;
    engine::The<Radio>().ChasingCat(true);
    Fire("walkpan");
    MakeGrannyAngry();
}

void GrannySandbox::MakeGrannyAngry() {
    onPoint = false;
    sitOn = false;
    Agent().SetEnabled(true);
    // An aim under way is dropped and the approach begins again. aimed needs no reset here because
    // Chase clears it when it sets chased.
    chased = false;
    pan->GetTransform().SetLocalScale(engine::Vec3{0.0f});
    pan->SetActive(true);
    StartPanTween(engine::Vec3{1.0f}, false);
    grannyMood = GrannyMood::Angry;
}

void GrannySandbox::MakeGrannyNormal() {
    onPoint = false;
    sitOn = false;
    // Chase switches the agent off for the fist threat, so it has to come back on before she can
    // walk her routine.
    Agent().SetEnabled(true);
    chasingCat = false;
    chased = false;
    StartPanTween(engine::Vec3{0.0f}, true);
    grannyMood = GrannyMood::Normal;
    Fire("walk");
    engine::The<Radio>().ChasingCat(false);
}

// Her mood becomes Normal, not Kind, and the pan vanishes at once. The tween is stopped first so
// that it does not go on scaling a hidden pan.
void GrannySandbox::MakeGrannyKind() {
    _panTween.Kill();
    pan->SetActive(false);
    grannyMood = GrannyMood::Normal;
}

void GrannySandbox::StartPanTween(engine::Vec3 to, bool hideAtEnd) {
    // A shrink still running when she turns angry again would hide the pan she has just taken out.
    _panTween.Kill();
    engine::Node& node = *pan;
    _panTween = engine::tween::Scale(node, to, kPanTime);
    if (hideAtEnd) {
        // The node may be gone by the time the shrink ends, so the callback looks it up through
        // the Ref.
        engine::Ref<engine::Node> target = &node;
        _panTween.OnComplete([target] {
            if (engine::Node* n = target.Get()) n->SetActive(false);
        });
    }
}

void GrannySandbox::HitByPan() {
    if (!CatInReach()) {
        // Missed: the cat really got away. The chase step takes over again: with time left she walks after
        // the cat (the controller takes her from the swing into her walk once the pan is down); with none,
        // she shakes her fist, and no walk is left waiting to cut that short.
        engine::Audio::PlayClipAtPoint(GetScene(), panWhoosh, GetTransform().Position());
        chased = false;
        aimed = false;
        if (chasingCat && engine::Time::Now() - chaseStartTime < chaseMaxTime) Fire("walkpan");
        return;
    }
    // chased and aimed stay set after a hit, so ChaseCat starts no new approach of its own while
    // the reload waits.
    engine::Audio::PlayClipAtPoint(GetScene(), hitByPan, GetTransform().Position());
    Vibrate(Buzz::Bump);
    engine::The<SleepEyes>().sleep = true;
    Invoke(
        "ReloadScene", [this] { ReloadScene(); }, kReloadDelay);
}

void GrannySandbox::ReloadScene() {
    // The callback captures nothing, so it does not depend on her still existing when it runs;
    // without a current scene manager no scene is loaded.
    PassInterstitial([] {
        if (auto* scenes = engine::SceneManager::Current()) scenes->LoadScene(kSceneName);
    });
}

}  // namespace game
