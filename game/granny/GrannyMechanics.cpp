// SPDX-License-Identifier: MIT
#include "game/granny/GrannyMechanics.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/audio/Audio.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugLines.h"
#include "engine/scene/Instance.h"
#include "engine/scene/Scene.h"
#include "game/player/CatPlayer.h"

namespace game {

namespace {
// The face's targets per mood: brow shape 0, face shape 0, face shape 1.
struct FaceTargets {
    // Goal for shape 0 of browsMesh; only the Angry mood raises it.
    float brow;
    // Goal for shape 0 of faceMesh, raised for Kind.
    float kind;
    // Goal for shape 1 of faceMesh, raised for Angry together with the brows.
    float angry;
};
// Normal, and a value outside the enum, end at the all-zero face, which is the mesh without these
// shapes.
FaceTargets TargetsOf(GrannyMood mood) {
    switch (mood) {
        case GrannyMood::Angry:
            return {100.0f, 0.0f, 100.0f};
        case GrannyMood::Kind:
            return {0.0f, 100.0f, 0.0f};
        case GrannyMood::Normal:
            break;
    }
    return {0.0f, 0.0f, 0.0f};
}

// The renderer's own weight is the starting point, so no separate fade state is kept and a mood
// change halfway through a fade continues from the face as it stands.
void MoveWeight(engine::MeshRenderer& renderer, int index, float target, float step) {
    renderer.SetBlendShapeWeight(index,
                                 engine::MoveTowards(renderer.GetBlendShapeWeight(index), target, step));
}
}  // namespace

// Granny's fields are inherited, so the mood and its operations appear here too. The phase has no
// stored field: it is worked out from Phase() whenever it is read.
const engine::FieldTable& GrannyMechanics::Fields() {
    static const engine::FieldTable table =
        engine::FieldTable::Of<GrannyMechanics>()
            .Inherit(Granny::Fields())
            .Config("walkPoints", &GrannyMechanics::walkPoints)
            .Config("actionTime", &GrannyMechanics::actionTime)
            .Unit("s")
            .AtLeast(0.0)
            .Config("chaseMaxTime", &GrannyMechanics::chaseMaxTime)
            .Unit("s")
            .AtLeast(0.0)
            .Config("lookPoint", &GrannyMechanics::lookPoint)
            .Config("faceMesh", &GrannyMechanics::faceMesh)
            .Config("browsMesh", &GrannyMechanics::browsMesh)
            .Config("leftEye", &GrannyMechanics::leftEye)
            .Config("rightEye", &GrannyMechanics::rightEye)
            .Config("leftEyeRot", &GrannyMechanics::leftEyeRot)
            .Config("rightEyeRot", &GrannyMechanics::rightEyeRot)
            .Config("footstepSounds", &GrannyMechanics::footstepSounds)
            .Config("hmm", &GrannyMechanics::hmm)
            .Config("spottedSting", &GrannyMechanics::spottedSting)
            .Config("spottedMark", &GrannyMechanics::spottedMark)
            .State("chasingCat", &GrannyMechanics::chasingCat)
            .State("catSpotted", &GrannyMechanics::catSpotted)
            .State("cat", &GrannyMechanics::cat)
            .State("chased", &GrannyMechanics::chased)
            .State("aimed", &GrannyMechanics::aimed)
            .State("callPoint", &GrannyMechanics::callPoint)
            .State("chaseStartTime", &GrannyMechanics::chaseStartTime)
            .Unit("s")
            .State("lookout", &GrannyMechanics::lookout)
            .State("lookoutTime", &GrannyMechanics::lookoutTime)
            .Unit("s")
            .Enum("currentAction", &GrannyMechanics::currentAction,
                  {"SittingOnChairAtKitchen", "LookAtTheWindow", "SittingOnCouch"}, false)
            .State("actionNumber", &GrannyMechanics::actionNumber)
            .State("actionTimePassed", &GrannyMechanics::actionTimePassed)
            .Unit("s")
            .State("onPoint", &GrannyMechanics::onPoint)
            .State("sitOn", &GrannyMechanics::sitOn)
            .State("rigPositions", &GrannyMechanics::rigPositions)
            .State("rigRotations", &GrannyMechanics::rigRotations)
            .Property<std::string>(
                "phase", [](const GrannyMechanics& g) { return GrannyPhaseName(g.Phase()); }, nullptr)
            .State("alarmRaised", &GrannyMechanics::alarmRaised)
            .Operation("PlayFootstepSound", &GrannyMechanics::PlayFootstepSound)
            .Build();
    return table;
}

// The base call comes first because it publishes this object as Granny::Instance. The animator and
// navigation agent are then looked up once on her own node and kept for the other methods.
void GrannyMechanics::OnCreate() {
    Granny::OnCreate();
    _animator = GetNode().GetComponent<engine::Animator>();
    _animator.SetFieldName("granny animator");
    _navAgent = GetNode().GetComponent<engine::NavAgent>();
    _navAgent.SetFieldName("granny navigation agent");
}

// Puts back the eye rotations that EyeContact stored, then turns her look to LookAtTarget. The
// FistThreat state keeps that look even when the chase flags are already cleared.
void GrannyMechanics::OnAnimatorIk(int /*layer*/) {
    KeepEyes();
    if ((chasingCat && catSpotted) || InState("FistThreat")) {
        Anim().SetLookAtWeight(1.0f);
        Anim().SetLookAtPosition(LookAtTarget());
    }
}

void GrannyMechanics::PlayFootstepSound() {
    // No clips is a silent step, not a pick from an empty list.
    const auto index = engine::Random::Index(footstepSounds.size());
    if (!index) return;
    engine::Audio::PlayClipAtPoint(GetScene(), footstepSounds[*index], GetTransform().Position());
}

// One call moves each weight by at most kFaceRate times the frame time, so it has to run every
// frame until the face is reached. From Angry to Kind the angry shapes fall while the kind one
// rises, at the same rate.
void GrannyMechanics::MoodFace(GrannyMood mood) {
    const FaceTargets targets = TargetsOf(mood);
    const float step = kFaceRate * engine::Time::DeltaTime();
    MoveWeight(*browsMesh, 0, targets.brow, step);
    MoveWeight(*faceMesh, 0, targets.kind, step);
    MoveWeight(*faceMesh, 1, targets.angry, step);
}

// Eases both eyes towards the camera when it is within kEyeContactAngle of the head's forward
// direction and the cat is not in the box, otherwise back to rest. The results are stored for
// KeepEyes. A missing main camera or head bone throws before either eye is touched.
void GrannyMechanics::EyeContact() {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) throw engine::MissingReference("main camera");
    const engine::Transform* head = Anim().GetBoneTransform(engine::HumanBone::Head);
    if (!head) throw engine::MissingReference("granny head bone");
    const engine::Vec3 cameraPosition = camera->GetTransform().Position();
    const float angle = engine::AngleBetween(head->Forward(), cameraPosition - head->Position());
    const float blend = kEyeRate * engine::Time::DeltaTime();
    const CatPlayer& player = engine::The<CatPlayer>();
    if (angle < kEyeContactAngle && !player.InBox()) {
        for (engine::Node* eye : {&*leftEye, &*rightEye}) {
            engine::Transform& t = eye->GetTransform();
            // The direction is taken from each eye's own position, so the two converge on a near
            // camera instead of staring in parallel.
            const engine::Quat look = engine::LookRotation(cameraPosition - t.Position(), engine::kUp);
            t.SetRotation(Blend(t.Rotation(), look, blend));
        }
    } else {
        // The rest pose is blended in local space, so resting eyes follow the head as it moves.
        leftEye->GetTransform().SetLocalRotation(
            Blend(leftEye->GetTransform().LocalRotation(), leftEyeRot, blend));
        rightEye->GetTransform().SetLocalRotation(
            Blend(rightEye->GetTransform().LocalRotation(), rightEyeRot, blend));
    }
    // World rotations are stored whichever branch ran, because KeepEyes writes them back with
    // SetRotation; local ones would be wrong there.
    _eyeRotations[0] = leftEye->GetTransform().Rotation();
    _eyeRotations[1] = rightEye->GetTransform().Rotation();
    _eyesTurned = true;
}

// Does nothing until EyeContact has run once, since the stored rotations mean nothing before that.
// An empty eye reference is skipped.
void GrannyMechanics::KeepEyes() {
    if (!_eyesTurned) return;
    if (engine::Node* eye = leftEye.Get()) eye->GetTransform().SetRotation(_eyeRotations[0]);
    if (engine::Node* eye = rightEye.Get()) eye->GetTransform().SetRotation(_eyeRotations[1]);
}

// Turns her whole body towards the cat a step per call. The height difference is dropped first, so
// she turns about the vertical only and does not lean towards a cat on a shelf or the floor.
void GrannyMechanics::FistThreatTurn() {
    engine::Vec3 toCat = cat->GetTransform().Position() - GetTransform().Position();
    toCat.y = 0.0f;
    // A cat straight above or below her gives no heading to turn to, so she keeps the one she has.
    if (glm::length(toCat) < 1e-6f) return;
    const engine::Quat facing = engine::LookRotation(toCat, engine::kUp);
    GetTransform().SetRotation(
        Blend(GetTransform().Rotation(), facing, kFistTurnRate * engine::Time::DeltaTime()));
}

// Copies the inputs that come from this class's own fields. The mood is a parameter, so the caller
// decides which mood the phase is judged by; it need not be grannyMood.
GrannyPhaseInputs GrannyMechanics::SharedPhaseInputs(GrannyMood mood) const {
    GrannyPhaseInputs in;
    in.mood = mood;
    in.chasingCat = chasingCat;
    in.catSpotted = catSpotted;
    in.lookout = lookout;
    in.chased = chased;
    in.aimed = aimed;
    return in;
}

engine::Color GrannyMechanics::PhaseColor(GrannyPhase phase) {
    switch (phase) {
        case GrannyPhase::WaitingForTutorial:
            return {0.6f, 0.6f, 0.6f, 1.0f};
        case GrannyPhase::Routine:
            return {0.3f, 0.85f, 0.3f, 1.0f};
        case GrannyPhase::FrozenAlert:
            return {0.45f, 0.7f, 1.0f, 1.0f};
        case GrannyPhase::Investigating:
            return {1.0f, 0.85f, 0.2f, 1.0f};
        case GrannyPhase::LookingOut:
            return {1.0f, 0.55f, 0.1f, 1.0f};
        case GrannyPhase::Chasing:
            return {1.0f, 0.15f, 0.1f, 1.0f};
        case GrannyPhase::Aiming:
            return {0.9f, 0.2f, 0.8f, 1.0f};
        case GrannyPhase::Striking:
            return {0.55f, 0.1f, 0.9f, 1.0f};
        case GrannyPhase::Caught:
            return {0.55f, 0.0f, 0.0f, 1.0f};
        case GrannyPhase::FistThreat:
            return {0.65f, 0.35f, 0.1f, 1.0f};
        case GrannyPhase::KnockedOut:
            return {1.0f, 1.0f, 1.0f, 1.0f};
        case GrannyPhase::Kind:
            return {1.0f, 0.6f, 0.8f, 1.0f};
    }
    // Reached only by a value outside the enum, since every phase listed above returns its own
    // colour. It is the same white as KnockedOut.
    return {1.0f, 1.0f, 1.0f, 1.0f};
}

// Draws a short stroke from 1.7 to 2 units above her feet with a small box on top, coloured by
// phase, then a line from 1 unit up to whatever that phase is about.
void GrannyMechanics::DrawDebug() const {
    const GrannyPhase phase = Phase();
    const engine::Color color = PhaseColor(phase);
    const engine::Vec3 feet = GetTransform().Position();
    const engine::Vec3 mark = feet + engine::kUp * 2.0f;
    engine::DebugLines::Add(feet + engine::kUp * 1.7f, mark, color);
    engine::DebugLines::AddBox(mark, engine::Vec3{0.1f}, GetTransform().Rotation(), color);
    // What she is after: the cat, the noise, or her next routine point.
    const engine::Vec3 from = feet + engine::kUp * 1.0f;
    switch (phase) {
        case GrannyPhase::Chasing:
        case GrannyPhase::Aiming:
        case GrannyPhase::Striking:
        case GrannyPhase::Caught:
        case GrannyPhase::FistThreat:
            if (const engine::Node* target = cat.Get()) {
                engine::DebugLines::Add(from, target->GetTransform().Position(), color);
            }
            break;
        case GrannyPhase::Investigating:
        case GrannyPhase::LookingOut:
        case GrannyPhase::FrozenAlert:
            engine::DebugLines::Add(from, callPoint, color);
            engine::DebugLines::AddCross(callPoint, 0.3f, color);
            break;
        case GrannyPhase::Routine:
            // The lower bound matters as much as the upper: a negative number cast to std::size_t
            // would become a huge index.
            if (actionNumber >= 0 && actionNumber < static_cast<int>(walkPoints.size())) {
                if (const engine::Node* point = walkPoints[static_cast<std::size_t>(actionNumber)].Get()) {
                    engine::DebugLines::Add(from, point->GetTransform().Position(), color);
                }
            }
            break;
        case GrannyPhase::WaitingForTutorial:
        case GrannyPhase::KnockedOut:
        case GrannyPhase::Kind:
            break;
    }
}

engine::Vec3 GrannyMechanics::SightAimPoint(const engine::Node& target) {
    // The cat's body is half a unit tall: a point a unit above its feet would send the ray over it. The
    // middle of the target's own collider is what she looks for; a target without one is looked for a unit
    // above its origin.
    if (const engine::Collider* body = target.GetComponent<engine::Collider>()) {
        // The collider's centre is in the node's local space; passing it through the transform
        // takes in the node's position, rotation and scale.
        return target.GetTransform().TransformPoint(body->center);
    }
    return target.GetTransform().Position() + engine::kUp * kSightAimHeight;
}

// The first hit that is not part of her decides the answer, which relies on the hits being ordered
// nearest first. With hits on her hair, a wall and then the cat, the wall ends the loop with
// false. No remaining hit within kSightDistance also means not seen.
bool GrannyMechanics::SightRay(const engine::Node& target) const {
    const engine::Transform* head = Anim().GetBoneTransform(engine::HumanBone::Head);
    if (!head) throw engine::MissingReference("granny head bone");
    const engine::Vec3 origin = head->Position();
    const engine::Vec3 direction = engine::SafeNormalize(SightAimPoint(target) - origin);
    // The ray starts inside her own head: her own body is not in her way.
    engine::Physics::World(GetScene()).RaycastAll(origin, direction, kSightDistance, _sightHits);
    for (const engine::RaycastHit& hit : _sightHits) {
        const engine::Node* node = hit.node.Get();
        if (!node || IsOwnBody(*node)) continue;
        // The hit must be on the target node itself; a collider on one of its child nodes counts
        // as something in the way.
        return node == &target;
    }
    return false;
}

// The plain distance is tested first, so the ray and the path search run only for a target already
// close. A target exactly at `reach` is out of it, and a cat in the box is never within reach,
// however near.
bool GrannyMechanics::WithinReach(const engine::Node& target, float reach) const {
    const engine::Vec3 at = target.GetTransform().Position();
    if (DistanceTo(at) >= reach) return false;
    if (const CatPlayer* player = target.GetComponent<CatPlayer>(); player && player->InBox()) return false;
    return SightRay(target) && CanWalkUpTo(at, reach);
}

bool GrannyMechanics::CanWalkUpTo(engine::Vec3 point, float reach) const {
    // A house without a navigation mesh has no floor plan to keep to.
    const auto* navigation = GetScene().FindSystem<engine::NavMeshSystem>();
    if (!navigation || !navigation->IsBuilt()) return true;
    // The way round a wall is longer than her reach; the way to a cat on a table ends at the table's edge,
    // within her arm's reach of it.
    if (navigation->FindPath(GetTransform().Position(), point, _reachPath) ==
            engine::NavPathStatus::Invalid ||
        _reachPath.corners.empty())
        return false;
    // The path may stop short of the point, so what is left over is measured from its last corner.
    const engine::Vec3 gap = point - _reachPath.corners.back();
    // Height is left out of the gap: a cat 1 unit up and 0.4 aside from the path's end counts as
    // 0.4. The walked length has its own limit, so with a reach of 1.5 a cat 0.5 away through a
    // wall fails if the way round is 3 units.
    return _reachPath.Length() <= reach && glm::length(engine::Vec3{gap.x, 0.0f, gap.z}) <= kArmReach;
}

// Climbs from the node to the scene's top, so colliders on her bones or on anything parented to
// her count as her own, as does her root node.
bool GrannyMechanics::IsOwnBody(const engine::Node& node) const {
    for (const engine::Node* n = &node; n; n = n->Parent()) {
        if (n == &GetNode()) return true;
    }
    return false;
}

// Overwrites the configured rest rotations with the eyes' present local ones. Call it while the
// eyes are at rest: after EyeContact has turned them, the turned pose would become the one they
// return to.
void GrannyMechanics::StoreEyeRest() {
    leftEyeRot = leftEye->GetTransform().LocalRotation();
    rightEyeRot = rightEye->GetTransform().LocalRotation();
}

// Looks at animator layer 0 only; a state playing on another layer is not found.
bool GrannyMechanics::InState(const char* state) const {
    return Anim().GetCurrentStateInfo(0).IsName(state);
}

void GrannyMechanics::Fire(const char* trigger) {
    Anim().SetTrigger(trigger);
}

// Straight-line distance with height included, so a cat on a high shelf is farther than its place
// on the floor plan suggests.
float GrannyMechanics::DistanceTo(engine::Vec3 point) const {
    return glm::distance(GetTransform().Position(), point);
}

// A normalised linear blend, used with t as rate times frame time. Without the clamp, a long frame
// would give t above 1 and swing past the target; with it, the turn simply lands there.
engine::Quat GrannyMechanics::Blend(const engine::Quat& from, const engine::Quat& to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // A quaternion and its negative are the same rotation. A negative dot product means the two
    // lie on opposite sides, and blending them unflipped would turn the long way round.
    const engine::Quat target = glm::dot(from, to) < 0.0f ? -to : to;
    // The weighted sum is shorter than a unit quaternion: halfway between rotations 90 degrees
    // apart its length is about 0.92. Normalising makes it a valid rotation again.
    return glm::normalize(from * (1.0f - t) + target * t);
}

}  // namespace game
