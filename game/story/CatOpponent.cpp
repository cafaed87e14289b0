// SPDX-License-Identifier: MIT
#include "game/story/CatOpponent.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instance.h"
#include "game/granny/Granny.h"
#include "game/player/CatPlayer.h"
#include "game/story/Tutorial.h"

namespace game {

namespace {
// A normalised linear blend of two rotations, the short way round.
engine::Quat Nlerp(const engine::Quat& from, const engine::Quat& to, float t) {
    // Callers pass a rate times the frame time, which passes 1 on a long frame: 5 * 0.25 is 1.25.
    // Without the clamp the blend would overshoot its target.
    t = std::clamp(t, 0.0f, 1.0f);
    // A quaternion and its negative are the same rotation; flipping the sign when the dot product
    // is negative picks the shorter arc.
    const engine::Quat target = glm::dot(from, to) < 0.0f ? -to : to;
    return glm::normalize(from * (1.0f - t) + target * t);
}

}  // namespace

const engine::FieldTable& CatOpponent::Fields() {
    static const engine::FieldTable table =
        engine::FieldTable::Of<CatOpponent>()
            .Config("waypoints", &CatOpponent::waypoints)
            .Config("head", &CatOpponent::head)
            .Config("leftEye", &CatOpponent::leftEye)
            .Config("rightEye", &CatOpponent::rightEye)
            .Config("idleTime", &CatOpponent::idleTime)
            .Unit("s")
            .Config("hissDistance", &CatOpponent::hissDistance)
            .Unit("units")
            .Config("hissCooldown", &CatOpponent::hissCooldown)
            .Unit("s")
            .Config("idleAnimations", &CatOpponent::idleAnimations)
            .Config("suspenseParticle", &CatOpponent::suspenseParticle)
            .State("agent", &CatOpponent::agent)
            .State("animator", &CatOpponent::animator)
            .State("audioSource", &CatOpponent::audioSource)
            .State("currentWaypointIndex", &CatOpponent::currentWaypointIndex)
            .State("idleTimer", &CatOpponent::idleTimer)
            .State("hissTimer", &CatOpponent::hissTimer)
            .State("leftEyeRot", &CatOpponent::leftEyeRot)
            .State("rightEyeRot", &CatOpponent::rightEyeRot)
            .Enum("currentState", &CatOpponent::currentState, {"Walking", "Idling", "Hissing", "Suspending"},
                  false)
            .Operation("SuspendStop", &CatOpponent::SuspendStop)
            .Build();
    return table;
}

void CatOpponent::OnCreate() {
    Rival::OnCreate();
    Instance = this;
}

void CatOpponent::OnDestroy() {
    Rival::OnDestroy();
    // The pointer is cleared only by its current holder, so destroying an older rival does not
    // drop one created since.
    if (Instance == this) Instance = nullptr;
}

void CatOpponent::OnStart() {
    agent = GetComponent<engine::NavAgent>();
    agent.SetFieldName("rival navigation agent");
    animator = GetComponent<engine::Animator>();
    animator.SetFieldName("rival animator");
    audioSource = GetComponent<engine::AudioSource>();
    audioSource.SetFieldName("rival audio source");
    // Taken before Eyes first turns them, since this is the pose it brings the eyes back to.
    if (const engine::Node* eye = leftEye.Get()) leftEyeRot = eye->GetTransform().LocalRotation();
    if (const engine::Node* eye = rightEye.Get()) rightEyeRot = eye->GetTransform().LocalRotation();
    if (idleAnimations.empty()) {
        engine::Log::Warning("story: " + GetNode().Path() +
                             ": CatOpponent.idleAnimations: expected at least one idle trigger, found none; "
                             "the rival idles without an idle animation");
    }
    // With the tutorial unfinished no destination is set, but the state is already Walking. The
    // first updates then find the agent arrived and start an idle, which OnUpdate holds until the
    // tutorial is complete.
    if (Tutorial::IsComplete()) MoveToNextWaypoint();
}

// The index names the waypoint to take next and moves on as soon as a walk begins. With three
// waypoints and index 2, the rival heads for the last one and stores 0.
void CatOpponent::MoveToNextWaypoint() {
    if (waypoints.empty()) return;
    animator->SetTrigger("Walk");
    agent->SetDestination(
        waypoints[static_cast<std::size_t>(currentWaypointIndex)]->GetTransform().Position());
    currentState = CatState::Walking;
    currentWaypointIndex = (currentWaypointIndex + 1) % static_cast<int>(waypoints.size());
    audioSource->Stop();
}

void CatOpponent::StartIdling() {
    // No idle trigger is an idle in the pose it stands in, not a pick from an empty list.
    if (const auto index = engine::Random::Index(idleAnimations.size()))
        animator->SetTrigger(idleAnimations[*index]);
    idleTimer = 0.0f;
    currentState = CatState::Idling;
    audioSource->Stop();
}

void CatOpponent::StartHissing() {
    animator->SetTrigger("Hiss");
    hissTimer = 0.0f;
    currentState = CatState::Hissing;
    // The agent stays halted until ResumeWalkingOrIdling or SuspendStop releases it, so a new way
    // out of the hiss must release it as well.
    agent->SetStopped(true);
    audioSource->Play();
}

void CatOpponent::ResumeWalkingOrIdling() {
    // Distance still to go means the hiss broke off a walk. The index is already one further by
    // then: stopped on the way to waypoint 1, the rival goes on to 2.
    if (agent->RemainingDistance() > agent->stoppingDistance) {
        MoveToNextWaypoint();
    } else {
        StartIdling();
    }
    agent->SetStopped(false);
    audioSource->Stop();
}

void CatOpponent::Suspend(engine::Vec3 suspendPos) {
    // The limit itself is out of reach: mischief exactly 10 units away is ignored.
    if (glm::distance(GetTransform().Position(), suspendPos) >= kSuspendReach) return;
    currentState = CatState::Suspending;
    animator->SetTrigger("Suspend");
    suspenseParticle->Play();
}

void CatOpponent::SuspendStop() {
    // This state lasts only when there are no waypoints; otherwise MoveToNextWaypoint changes it
    // to Walking at once.
    currentState = CatState::Idling;
    suspenseParticle->Stop();
    MoveToNextWaypoint();
    // A suspense that came in the middle of a hiss found the agent stopped; walking on must move it, or the
    // rival treads in place until the player cat happens by again.
    agent->SetStopped(false);
}

// Suspense is checked first and ends the update, so a near player cannot start a hiss during it.
// After that a near player overrides both walking and idling, and only then do the timers of the
// current state advance.
void CatOpponent::OnUpdate() {
    if (currentState == CatState::Suspending) {
        // The granny has calmed down: on past the waypoint it was making for.
        if (engine::The<Granny>().grannyMood == GrannyMood::Normal) {
            SuspendStop();
            MoveToNextWaypoint();
        }
        return;
    }
    const engine::Vec3 playerAt = engine::The<CatPlayer>().GetNode().GetTransform().Position();
    const float distance = glm::distance(GetTransform().Position(), playerAt);
    // Excluding a hiss already under way keeps its timer from being reset on each frame the player
    // stays near.
    if (distance <= hissDistance && currentState != CatState::Hissing) {
        StartHissing();
        return;
    }
    const float dt = engine::Time::DeltaTime();
    switch (currentState) {
        case CatState::Hissing:
            TurnTowards(playerAt);
            hissTimer += dt;
            // Both conditions must hold. With a cooldown of 2 seconds, a player who leaves after
            // 1.2 is hissed at until 2, and one who stays for 5 is hissed at for all 5.
            if (hissTimer >= hissCooldown && distance > hissDistance) ResumeWalkingOrIdling();
            break;
        case CatState::Idling:
            idleTimer += dt;
            // The timer keeps running while the tutorial is open, so once idleTime has passed the
            // rival sets off on the first update after completion.
            if (idleTimer >= idleTime && Tutorial::IsComplete()) MoveToNextWaypoint();
            break;
        case CatState::Walking:
            // An agent without a destination counts as arrived.
            if (!agent->PathPending() && agent->RemainingDistance() <= agent->stoppingDistance) StartIdling();
            break;
        case CatState::Suspending:
            break;
    }
}

void CatOpponent::TurnTowards(engine::Vec3 target) {
    const engine::Vec3 toTarget = target - GetTransform().Position();
    // With both cats at the same spot there is no direction to face, so the rotation is left
    // alone.
    if (glm::length(toTarget) < 1e-6f) return;
    // The height difference is kept in the direction, so the rival also tilts towards a player
    // above or below it.
    const engine::Quat facing = engine::LookRotation(toTarget, engine::kUp);
    GetTransform().SetRotation(
        Nlerp(GetTransform().Rotation(), facing, kTurnRate * engine::Time::DeltaTime()));
}

bool CatOpponent::LooksAtPlayer() const {
    const CatPlayer& player = engine::The<CatPlayer>();
    const engine::Transform& h = head->GetTransform();
    const engine::Vec3 toPlayer = player.GetNode().GetTransform().Position() - h.Position();
    // The limit is measured from the head's up axis on every side, so the player is noticed within
    // a cone 80 degrees across.
    return engine::AngleBetween(h.Up(), toPlayer) < kEyeAngle && !player.InBox();
}

void CatOpponent::OnLateUpdate() {
    Eyes();
}

void CatOpponent::Eyes() {
    if (LooksAtPlayer()) {
        engine::Camera* camera = engine::Camera::Main();
        if (!camera) throw engine::MissingReference("main camera");
        const engine::Vec3 cameraAt = camera->GetTransform().Position();
        // The cap stops the eyes from turning past the camera. A fixed step of 0.02 seconds would
        // give 50 * 0.02 = 1, which puts them on target in a single frame.
        const float blend = std::min(1.0f, kEyeRate * engine::Time::kFixedStep);
        for (engine::Node* eye : {&*leftEye, &*rightEye}) {
            engine::Transform& t = eye->GetTransform();
            const engine::Vec3 sight = engine::SafeNormalize(cameraAt - t.Position());
            // An eye at the camera's own position has no line of sight to turn to, and a zero
            // vector would spoil the rotation below.
            if (sight == engine::Vec3{0.0f}) continue;
            const engine::Quat turn = glm::rotation(glm::normalize(t.Up()), sight);
            // The turn is worked out from world directions, so it multiplies the world rotation
            // from the left.
            t.SetRotation(glm::slerp(t.Rotation(), turn * t.Rotation(), blend));
        }
        return;
    }
    // Back at rest the blend works on local rotations, so the eyes settle relative to the head
    // however it is turned.
    const float blend = kEyeRestRate * engine::Time::DeltaTime();
    leftEye->GetTransform().SetLocalRotation(
        Nlerp(leftEye->GetTransform().LocalRotation(), leftEyeRot, blend));
    rightEye->GetTransform().SetLocalRotation(
        Nlerp(rightEye->GetTransform().LocalRotation(), rightEyeRot, blend));
}

}  // namespace game
