// SPDX-License-Identifier: MIT
#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/scene/Instance.h"
#include "game/granny/GrannySandbox.h"
#include "game/player/CatPlayer.h"

namespace game {

namespace {
engine::Vec3 Horizontal(engine::Vec3 v) {
    return {v.x, 0.0f, v.z};
}

// Turns `transform` so that its right-hand axis points along `right` (kept upright).
void SetRight(engine::Transform& transform, engine::Vec3 right) {
    const engine::Vec3 forward = glm::cross(right, engine::kUp);
    if (glm::length(forward) < 1e-6f) return;
    transform.SetRotation(engine::LookRotation(forward, engine::kUp));
}
}  // namespace

bool GrannySandbox::SeesCat() const {
    const CatPlayer& player = engine::The<CatPlayer>();
    const engine::Node& body = player.GetNode();
    const engine::Vec3 toCat = Horizontal(body.GetTransform().Position() - GetTransform().Position());
    if (engine::AngleBetween(GetTransform().Forward(), toCat) >= kSightAngle) return false;
    return SightRay(body) && !player.InBox();
}

bool GrannySandbox::LookForCat() {
    if (!SeesCat()) return false;
    chaseStartTime = engine::Time::Now();
    Sighted();
    return true;
}

void GrannySandbox::ChaseCat() {
    if (chasingCat) {
        onPoint = false;
        if (!chased && catSpotted) {
            Chase();
        } else if (!chased) {
            Investigate();
        }
    }
    if (chased && !aimed) Aim();
    // A look-out asked for in the very moment she took aim wins the animator over the swing, and a swing she
    // waits for would never come: she stood there angry for good. She swings once the look-out has it.
    if (chased && aimed && InState("LookOut") && !Anim().IsInTransition(0)) Fire("hit");
    if (chased && aimed && InState("Hit")) Strike();
}

void GrannySandbox::Chase() {
    // A chase of the cat she remembers starts without a look: her spotted moment is when she sees it again.
    if (!alarmRaised && SeesCat()) Sighted();
    const double elapsed = engine::Time::Now() - chaseStartTime;
    const engine::Vec3 catPosition = cat->GetTransform().Position();
    if (elapsed < chaseMaxTime) {
        Agent().SetDestination(catPosition);
        if (!chased && CatInReach()) {
            chased = true;
            aimed = false;
            // She stands to aim: walking on to the cat's last position would turn her to face it.
            Agent().ResetPath();
        }
    }
    if (elapsed > chaseMaxTime) {
        chasingCat = false;
        chaseStartTime = engine::Time::Now();
        Invoke(
            "MakeGrannyNormal", [this] { MakeGrannyNormal(); }, kCalmDelay);
        Fire("fistthreat");
        Agent().SetEnabled(false);
    }
}

void GrannySandbox::Investigate() {
    Agent().SetDestination(callPoint);
    const double now = engine::Time::Now();
    if (DistanceTo(callPoint) < kCallReach && !lookout) {
        Fire("lookout");
        lookout = true;
        lookoutTime = now;
    }
    if (lookout && now - lookoutTime > kLookoutTime) {
        chasingCat = false;
        Fire("walk");
        MakeGrannyNormal();
    }
    if (LookForCat()) {
        cat = &engine::The<CatPlayer>().GetNode();
        Fire("walkpan");
        catSpotted = true;
        lookout = false;
        chaseStartTime = engine::Time::Now();
    }
}

void GrannySandbox::Aim() {
    // A cat that runs off while she turns is chased again, not swung at. Only the distance counts here: her
    // turning head may lose the cat behind a door frame for a frame, and that must not stop her short.
    engine::Transform& self = GetTransform();
    if (DistanceTo(cat->GetTransform().Position()) >= kReach) {
        chased = false;
        return;
    }
    hitDir = cat->GetTransform().Position() - self.Position();
    const engine::Vec3 away = -engine::SafeNormalize(Horizontal(engine::SafeNormalize(hitDir)));
    SetRight(self, engine::MoveTowards(self.Right(), away, kAimRate * engine::Time::DeltaTime()));
    if (engine::AngleBetween(self.Right(), away) <= kAimAngle) {
        SetRight(self, away);
        aimed = true;
        Fire("hit");
    }
}

void GrannySandbox::Strike() {
    // The lunge is asked for until the animator takes it up; past its window there is nothing to ask.
    if (Anim().IsMatchingTarget() || Anim().GetCurrentStateInfo(0).normalizedTime >= kHitMatchEnd) return;
    // She lunges only at a cat within her reach: at one that has got away she swings where she stands.
    if (!CatInReach()) return;
    const engine::Transform* hand = Anim().GetBoneTransform(engine::HumanBone::RightHand);
    if (!hand) throw engine::MissingReference("granny right hand bone");
    const engine::Vec3 catPosition = cat->GetTransform().Position();
    const engine::Vec3 goal = catPosition + matchHitOffsetFloat * (hand->Position() - catPosition);
    const engine::MatchTargetWeightMask mask{engine::Vec3{1.0f, 0.0f, 1.0f}, 0.0f};
    Anim().MatchTarget(goal, hand->Rotation(), engine::HumanBone::RightHand, mask, kHitMatchStart,
                       kHitMatchEnd);
}

}  // namespace game
