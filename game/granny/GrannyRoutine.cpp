// SPDX-License-Identifier: MIT
#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "game/granny/GrannyMechanics.h"

namespace game {

namespace {
// Moves her daily routine on by one frame at a time. IdleWalking brings her to the current point,
// waits until actionTimePassed reaches actionTime, then lets NextPoint pick the following one. At
// a seat, TurnToSeat and Seat turn her and guide her right foot into place before she sits. The
// triggers fired here change the animation, and later steps wait for its states, such as Walk
// before the agent sets off.
const engine::Node& PointAt(const std::vector<engine::Ref<engine::Node>>& points, int index) {
    if (index < 0 || index >= static_cast<int>(points.size())) throw engine::MissingReference("walkPoints");
    return *points[static_cast<std::size_t>(index)];
}
}  // namespace

void GrannyMechanics::IdleWalking() {
    if (chasingCat) return;
    const engine::Node& point = PointAt(walkPoints, actionNumber);
    const engine::Vec3 target = point.GetTransform().Position();
    const bool seat = actionNumber == 0 || actionNumber == 2;
    if (!onPoint) {
        if (DistanceTo(target) > kPointReach) {
            // She sets off only once the walk animation plays, so she never slides while sitting or standing.
            if (InState("Walk")) {
                Agent().SetDestination(target);
                Agent().SetEnabled(true);
            }
        } else {
            if (currentAction == CurrentAction::LookAtTheWindow) Fire("stay");
            onPoint = true;
            Agent().SetEnabled(false);
        }
    }
    // Standing time counts here; at a seat the clock runs in Seat once sitOn is set, so lining up
    // does not shorten her rest.
    if (onPoint && !seat) actionTimePassed += engine::Time::DeltaTime();
    if (onPoint && seat) {
        TurnToSeat(point);
        Seat(point);
    }
    if (actionTimePassed >= actionTime) NextPoint();
}

void GrannyMechanics::TurnToSeat(const engine::Node& point) {
    engine::Vec3 seatForward = point.GetTransform().Forward();
    seatForward.y = 0.0f;
    seatForward = engine::SafeNormalize(seatForward);
    const engine::Vec3 facing = engine::MoveTowards(GetTransform().Forward(), -seatForward,
                                                    kSeatTurnRate * engine::Time::DeltaTime());
    if (glm::length(facing) > 1e-6f) GetTransform().SetRotation(engine::LookRotation(facing, engine::kUp));
}

void GrannyMechanics::Seat(const engine::Node& point) {
    const engine::Vec3 target = point.GetTransform().Position();
    const engine::Quat rotation = point.GetTransform().Rotation();
    const engine::MatchTargetWeightMask mask{engine::Vec3{1.0f}, 0.0f};
    if (sitOn) {
        if (InState("Sitting")) Anim().MatchTarget(target, rotation, engine::HumanBone::RightFoot, mask, 0.5f, 0.6f);
        actionTimePassed += engine::Time::DeltaTime();
        return;
    }
    const engine::Transform* foot = Anim().GetBoneTransform(engine::HumanBone::RightFoot);
    if (!foot) throw engine::MissingReference("granny right foot bone");
    // The goal keeps the foot's own height, so this first match shifts her only across the floor.
    Anim().MatchTarget({target.x, foot->Position().y, target.z}, rotation, engine::HumanBone::RightFoot, mask, 0.2f,
                       0.5f);
    // Arriving within 0.7 units is not close enough to sit: at 0.6 she keeps matching until she is
    // under 0.5. Setting sitOn sends later frames to the branch above, so "sit" fires once per
    // visit.
    if (Anim().IsMatchingTarget() && Anim().GetCurrentStateInfo(0).normalizedTime > 0.9f && DistanceTo(target) < kSitReach) {
        sitOn = true;
        Fire("sit");
    }
}

void GrannyMechanics::NextPoint() {
    onPoint = false;
    sitOn = false;
    actionNumber += 1;
    actionTimePassed = 0.0f;
    Fire("walk");
    // After the couch, index 2 becomes 3 and wraps to 0. Otherwise the index is cast straight to
    // CurrentAction, so the enum's values must follow the order of the points.
    if (actionNumber >= kRoutinePoints) {
        actionNumber = 0;
        currentAction = CurrentAction::SittingOnChairAtKitchen;
    } else {
        currentAction = static_cast<CurrentAction>(actionNumber);
    }
}

}  // namespace game
