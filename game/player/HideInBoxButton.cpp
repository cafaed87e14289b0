// SPDX-License-Identifier: MIT
#include "game/player/HideInBoxButton.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instance.h"
#include "engine/scene/Scene.h"
#include "game/player/CameraManager.h"
#include "game/player/CatPlayer.h"
#include "game/player/CatSight.h"
#include "game/player/FirstPersonController.h"
#include "game/services/ReviewRequestManager.h"

namespace game {

namespace {
// Finds a box the cat can see within reach, keeps the hide button beside it on the screen, puts
// the cat into it and later back out onto free floor. `foundedBox` ties the steps together:
// CheckForObject sets it, and placing, hiding and leaving read it. No search runs while the cat is
// in a box, so the box it entered is still the one it leaves. The button is shown and hidden
// through its image alone, and OnUpdate goes on placing it for the last box found.
engine::Camera& MainCamera() {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) throw engine::MissingReference("Camera.Main");
    return *camera;
}

// Turns `body` about the vertical axis to the horizontal direction `camera` looks in, with no pitch or roll.
// A camera looking straight up or down has no such direction: the body keeps its heading, levelled.
void TakeHeadingOf(const engine::Transform& camera, engine::Transform& body) {
    for (const engine::Vec3 forward : {camera.Forward(), body.Forward()}) {
        const engine::Vec3 heading{forward.x, 0.0f, forward.z};
        // Below a length of 0.0001 the flattened direction is too short to normalize reliably, so
        // the next candidate is tried. If both fail, the rotation stays unchanged.
        if (glm::dot(heading, heading) < 1e-8f) continue;
        body.SetRotation(engine::LookRotation(glm::normalize(heading)));
        return;
    }
}

// The rectangle (x, z) the box's walls stand on, in world units in the box's own turned frame.
struct Footprint {
    // Both corners start at the box's origin, so the rectangle contains it even when the box has
    // no walls. ClearingDistance relies on this, as it starts its walk there.
    engine::Vec2 min{0.0f};
    engine::Vec2 max{0.0f};
    // How far the middle of a circle of `radius` must go out along `direction` to clear the rectangle.
    float ClearingDistance(engine::Vec2 direction, float radius) const {
        // `direction` must have unit length for `out` to be a distance, and a zero direction would
        // never end the loop. For a wall 0.3 away straight ahead and a radius of 0.25, the walk
        // ends just past 0.55.
        for (float out = 0.0f;; out += 0.01f) {
            const engine::Vec2 centre = direction * out;
            const engine::Vec2 nearest = glm::clamp(centre, min, max);
            if (glm::distance(centre, nearest) > radius) return out;
        }
    }
};

Footprint FootprintOf(const Box& box) {
    const engine::Transform& frame = box.GetTransform();
    // Only the turn and the position are undone, not a scale, so the rectangle stays in world
    // units and can be compared with the capsule's radius.
    const glm::quat unturn = glm::inverse(frame.Rotation());
    std::vector<engine::Vec3> vertices;
    std::vector<int> indices;
    for (const engine::Collider* wall : box.GetNode().GetComponentsInChildren<engine::Collider>()) {
        if (wall->IsLive() && !wall->isTrigger) wall->AppendTriangles(vertices, indices);
    }
    Footprint footprint;
    for (const engine::Vec3& vertex : vertices) {
        const engine::Vec3 local = unturn * (vertex - frame.Position());
        footprint.min = glm::min(footprint.min, engine::Vec2{local.x, local.z});
        footprint.max = glm::max(footprint.max, engine::Vec2{local.x, local.z});
    }
    return footprint;
}

// Whether nothing but the box stands between its middle and `spot`, at the height of the cat's body.
bool ClearWayOutOf(const Box& box, engine::Vec3 from, engine::Vec3 spot) {
    std::vector<engine::RaycastHit> hits;
    // Every hit along the way is needed, not just the first: the box's own walls may come first
    // and are allowed, while something behind them still blocks.
    engine::Physics::World(box.GetScene())
        .RaycastAll(from, spot - from, glm::distance(from, spot), hits, engine::Layers::kAll,
                    engine::QueryTriggers::Ignore);
    for (const engine::RaycastHit& hit : hits) {
        const engine::Node* node = hit.node.Get();
        if (!node || node == &box.GetNode() || node->IsDescendantOf(box.GetNode())) continue;
        // The ray starts in the middle of the box, where the cat is hiding, so its own body must
        // not count as an obstacle.
        if (node->GetComponent<CatPlayer>()) continue;
        return false;
    }
    return true;
}

bool CatIsInBox() {
    return engine::The<CatPlayer>().InBox();
}
}  // namespace

const engine::FieldTable& HideInBoxButton::Fields() {
    static const engine::FieldTable table =
        engine::FieldTable::Of<HideInBoxButton>()
            .State("image", &HideInBoxButton::image)
            .Config("getOutOfBoxButton", &HideInBoxButton::getOutOfBoxButton)
            .Config("boxIn", &HideInBoxButton::boxIn)
            .Config("boxOut", &HideInBoxButton::boxOut)
            .State("lastCheckTime", &HideInBoxButton::lastCheckTime)
            .Unit("s")
            .State("foundedBox", &HideInBoxButton::foundedBox)
            .Config("roamingControls", &HideInBoxButton::roamingControls)
            .Operation("HideInBox", &HideInBoxButton::HideInBox)
            .Operation("GetOutOfBox", &HideInBoxButton::GetOutOfBox)
            .Build();
    return table;
}

void HideInBoxButton::OnStart() {
    image = GetComponent<engine::UiImage>();
    image.SetFieldName("image");
    _rect = GetComponent<engine::UiRect>();
    _rect.SetFieldName("_rect");
}

void HideInBoxButton::OnUpdate() {
    CheckForObject();
    if (Box* box = foundedBox.Get()) PlaceTheButton(*box);
}

void HideInBoxButton::CheckForObject() {
    const double now = engine::Time::Now();
    if (!(now - lastCheckTime > kSearchInterval)) return;
    if (CatIsInBox()) {
        // `lastCheckTime` is not advanced here, so the image is kept off in each frame of hiding
        // and the search resumes without a wait once the cat is out.
        image->SetEnabled(false);
        return;
    }
    lastCheckTime = now;
    const engine::Camera& camera = MainCamera();
    const engine::Vec3 eyes = camera.GetTransform().Position();
    const CatSight sight(camera);
    for (Box* box : GetScene().FindAll<Box>()) {
        if (!box->IsEnabled()) continue;
        // The plain distance test goes before the sight test, which has to cast rays.
        if (glm::distance(box->GetTransform().Position(), eyes) > kReach) continue;
        // Only a box the cat can see is one it can get into: never one through a wall.
        if (!sight.Sees(box->GetNode())) continue;
        // The first box that passes wins, in the order FindAll gives them; it need not be the
        // nearest.
        foundedBox = box;
        image->SetEnabled(true);
        return;
    }
    // Only the image goes off. `foundedBox` keeps the last box found.
    image->SetEnabled(false);
}

void HideInBoxButton::PlaceTheButton(const Box& box) {
    // A box out of the view is no longer offered; the next search offers it again once it is back.
    if (!CatSight(MainCamera()).PlaceBeside(*_rect, box.GetNode())) image->SetEnabled(false);
}

void HideInBoxButton::HideInBox() {
    Box* box = foundedBox.Get();
    if (!box) return;
    engine::Transform& body = engine::The<FirstPersonController>().GetTransform();
    const engine::Vec3 boxPosition = box->GetTransform().Position();
    // The cat takes the box's x and z but keeps its own height, which StepOutOf later uses for the
    // spots it tries.
    body.SetPosition({boxPosition.x, body.Position().y, boxPosition.z});
    box->HideInBox(true);
    getOutOfBoxButton->SetActive(true);
    ShowRoamingControls(false);
    engine::Audio::PlayClipAtPoint(GetScene(), boxIn, boxPosition);
    CameraManager& cameras = engine::The<CameraManager>();
    // Set ahead of SetCamera, so the new blend is in place when the camera changes.
    cameras.cameraBrain->defaultBlend = kBlendIn;
    cameras.SetCamera(box->boxNumber);
}

// True lets the cat leave now. False means the rating pop-up was started instead, and leaving
// takes another call to GetOutOfBox, which passes once a request is recorded as shown or failed.
bool HideInBoxButton::PassReviewGate() {
    ReviewRequestManager* review = engine::TheIfAny<ReviewRequestManager>();
    if (!review) return true;
    if (review->HasShownReviewRequest("android") || review->HasShownReviewRequest("iphone")) return true;
    if (review->HasRequestFailed()) return true;
    review->StartTask(review->ShowRatePopUp());
    return false;
}

void HideInBoxButton::GetOutOfBox() {
    Box* box = foundedBox.Get();
    if (!box) return;
    // Asked before anything changes, so a refusal leaves the cat hidden, with its controls and
    // camera as they were.
    if (!PassReviewGate()) return;
    box->HideInBox(false);
    StepOutOf(*box);
    getOutOfBoxButton->SetActive(false);
    ShowRoamingControls(true);
    engine::Audio::PlayClipAtPoint(GetScene(), boxOut, box->GetTransform().Position());
    CameraManager& cameras = engine::The<CameraManager>();
    cameras.cameraBrain->defaultBlend = 0.0f;
    cameras.SetCamera(kFollowCamera, 0.0f);

    TakeHeadingOf(cameras.GetCameraTransform(kHeadingCamera),
                  engine::The<FirstPersonController>().GetTransform());
}

void HideInBoxButton::ShowRoamingControls(bool shown) {
    for (engine::Ref<engine::Node>& control : roamingControls) {
        if (engine::Node* node = control.Get()) node->SetActive(shown);
    }
}

void HideInBoxButton::StepOutOf(Box& box) {
    FirstPersonController& controller = engine::The<FirstPersonController>();
    engine::Transform& body = controller.GetTransform();
    engine::CharacterMover* mover = controller.GetComponent<engine::CharacterMover>();
    // A body without a capsule has nothing to fit: it stays where it hid.
    if (!mover) return;
    const engine::Transform& frame = box.GetTransform();
    const Footprint footprint = FootprintOf(box);
    const float y = body.Position().y;
    // The box's own height cancels out: the point has the box's x and z and the height y +
    // center.y. With the body at 0.2 and a capsule centre of 0.5 that is 0.7, level with the ends
    // of the rays cast below.
    const engine::Vec3 middle =
        frame.Position() + engine::Vec3{0.0f, y - frame.Position().y + mover->center.y, 0.0f};
    // Out of the opening first (the box's forward), then round the box both ways, nearest first.
    for (int k = 0; k < kStepOutDirections; ++k) {
        // For k = 0, 1, 2, 3, 4 this gives 0, 1, -1, 2, -2 turns, fanning out from the front to
        // alternate sides.
        const int turns = (k + 1) / 2 * (k % 2 == 1 ? 1 : -1);
        const float angle =
            static_cast<float>(turns) * 2.0f * engine::kPi / static_cast<float>(kStepOutDirections);
        // Sine goes to x and cosine to z, so angle 0 points along the box's local z axis.
        const engine::Vec2 direction{std::sin(angle), std::cos(angle)};
        const float clear =
            footprint.ClearingDistance(direction, mover->radius + mover->skinWidth + kStepOutGap);
        // All distances in one direction are tried before the next direction, so a farther spot in
        // front is preferred to a nearer one at the side.
        for (float out = clear; out <= clear + kStepOutSearch; out += 0.1f) {
            const engine::Vec3 along =
                frame.Rotation() * engine::Vec3{direction.x * out, 0.0f, direction.y * out};
            const engine::Vec3 spot{frame.Position().x + along.x, y, frame.Position().z + along.z};
            // Fitting at the spot is not enough: free floor behind a wall would pass that test, so
            // the way from the box's middle has to be clear too.
            if (!mover->FitsAt(spot) ||
                !ClearWayOutOf(box, middle, spot + engine::Vec3{0.0f, mover->center.y, 0.0f})) {
                continue;
            }
            body.SetPosition(spot);
            return;
        }
    }
    const auto warned = [&](const engine::Ref<Box>& seen) { return seen.Get() == &box; };
    // Boxes are compared by identity, so each one is reported once however often the cat tries to
    // leave it.
    if (std::none_of(_warnedNoRoom.begin(), _warnedNoRoom.end(), warned)) {
        _warnedNoRoom.emplace_back(&box);
        engine::Log::Warning("HideInBoxButton: no room beside " + box.GetNode().Path() +
                             " for the cat to stand; it stays where it hid");
    }
}

}  // namespace game
