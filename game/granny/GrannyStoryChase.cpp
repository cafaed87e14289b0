// SPDX-License-Identifier: MIT
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterMover.h"
#include "engine/render/DebugLines.h"
#include "engine/scene/Instance.h"
#include "game/granny/GrannyStory.h"
#include "game/player/CatPlayer.h"
#include "game/shell/Vibration.h"
#include "game/story/BadsCount.h"
#include "game/story/CutSceneManager.h"
#include "game/story/Rival.h"

namespace game {

namespace {
engine::Vec3 Horizontal(engine::Vec3 v) {
    return {v.x, 0.0f, v.z};
}

}  // namespace

bool GrannyStory::Sees(const engine::Node& target) const {
    const engine::Vec3 at = target.GetTransform().Position();
    // The cheap conditions first: the ray is cast only at a cat that could count.
    if (glm::distance(at, callPoint) >= kSightRange) return false;
    const engine::Vec3 toCat = Horizontal(at - GetTransform().Position());
    if (engine::AngleBetween(GetTransform().Forward(), toCat) >= kSightAngle) return false;
    return SightRay(target);
}

bool GrannyStory::LookForCat() {
    const CatPlayer& player = engine::The<CatPlayer>();
    engine::Node& playerCat = player.GetNode();
    const bool playerSeen = !player.InBox() && Sees(playerCat);
    if (playerSeen) chaseStartTime = engine::Time::Now();
    // The rival is looked for too, also when the player cat was seen; a house without one has only the
    // player.
    if (const Rival* rival = engine::TheIfAny<Rival>(); rival && rival->GetNode().IsActiveInHierarchy()) {
        engine::Node& rivalCat = rival->GetNode();
        if (Sees(rivalCat)) {
            chaseStartTime = engine::Time::Now();
            const float rivalDistance = glm::distance(rivalCat.GetTransform().Position(), callPoint);
            const float playerDistance = glm::distance(playerCat.GetTransform().Position(), callPoint);
            const bool rivalNearer = !playerSeen || rivalDistance < playerDistance;
            cat = rivalNearer ? &rivalCat : &playerCat;
            return true;
        }
    }
    if (!playerSeen) return false;
    cat = &playerCat;
    return true;
}

void GrannyStory::ChaseCat() {
    if (chasingCat) {
        onPoint = false;
        if (!chased && catSpotted) {
            Chase();
        } else if (!chased) {
            Investigate();
        }
    }
    if (chased && !aimed) Catch();
}

void GrannyStory::Chase() {
    const double now = engine::Time::Now();
    if (now - chaseStartTime >= chaseMaxTime) {
        engine::Log::Info("MaxChasingTimeLimit");
        chasingCat = false;
        // Nothing cancels this: a new alert within the three seconds ends with it.
        Invoke(
            "MakeGrannyNormal", [this] { MakeGrannyNormal(); }, kCalmDelay);
        Fire("fistthreat");
        Agent().SetEnabled(false);
        return;
    }
    const engine::Node& target = *cat;
    // Near the cat in a straight line is not near it on her side of a wall: she stops only at a cat she can
    // take, and walks round to any other.
    if (WithinReach(target, kStopReach)) {
        Agent().SetStopped(true);
    } else {
        Agent().SetDestination(target.GetTransform().Position());
    }
    if (WithinReach(target, kReach)) {
        chased = true;
        aimed = false;
    }
}

void GrannyStory::Investigate() {
    const double now = engine::Time::Now();
    if (now - walkToCallPointStartTime >= walkToCallPointMaxTime) {
        engine::Log::Info("MaxWalkingTimeLimit");
        chasingCat = false;
        Fire("walk");
        MakeGrannyNormal();
        return;
    }
    Agent().SetDestination(callPoint);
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
    // Still in the frame she calmed down in: a sighting now starts her next alert as a chase.
    if (LookForCat()) catSpotted = true;
}

void GrannyStory::Catch() {
    engine::Node& target = *cat;
    if (!WithinReach(target, kCatchReach)) {
        chased = false;
        aimed = false;
        return;
    }
    aimed = true;
    Agent().SetEnabled(false);
    if (IsPlayerCat(&target)) {
        Vibrate(Buzz::Bump);
        Fire("catchcat");
        CarryPlayerCat(target);
        engine::The<BadsCount>().AddBadCountGinger();
    } else {
        Fire("stay");
        engine::The<CutSceneManager>().StartCutSceneWithEnemyCat();
        engine::The<BadsCount>().AddBadCountBlackCat();
    }
}

void GrannyStory::CarryPlayerCat(engine::Node& player) {
    if (auto* mover = player.GetComponent<engine::CharacterMover>()) mover->SetEnabled(false);
    const engine::Transform& hold = catCatchedPos->GetTransform();
    engine::tween::Move(player, hold.Position(), kCarryTime).OnComplete([] {
        engine::The<CutSceneManager>().StartCutSceneWithPlayerCat();
    });
    engine::tween::Rotate(player, hold.Rotation(), kCarryTime);
}

void GrannyStory::DrawDebug() const {
    GrannyMechanics::DrawDebug();
    // Where she can see a cat from her noise, and how near she must come to stop and to catch.
    const GrannyPhase phase = Phase();
    const engine::Color color = PhaseColor(phase);
    const auto circle = [&](engine::Vec3 centre, float radius) {
        constexpr int kSegments = 32;
        for (int i = 0; i < kSegments; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / kSegments;
            const float b = 6.2831853f * static_cast<float>(i + 1) / kSegments;
            engine::DebugLines::Add(centre + engine::Vec3{radius * std::cos(a), 0.05f, radius * std::sin(a)},
                                    centre + engine::Vec3{radius * std::cos(b), 0.05f, radius * std::sin(b)},
                                    color);
        }
    };
    if (phase == GrannyPhase::Investigating || phase == GrannyPhase::LookingOut)
        circle(callPoint, kSightRange);
    if (phase == GrannyPhase::Chasing) {
        circle(GetTransform().Position(), kReach);
        circle(GetTransform().Position(), kCatchReach);
    }
}

}  // namespace game
