// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

#include "engine/audio/SoundClip.h"
#include "engine/core/Ref.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Node.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "game/player/Box.h"

namespace game {

// The on-screen hide button and the way out of the box. Every 0.3 s (while the cat roams) it looks for the
// first box, in the scene's listing order, whose origin is within 2 units of the main camera and which the
// cat can see (in the view, not behind a wall: CatSight), and offers itself beside that box on the screen,
// clear of the on-screen controls. A press moves the cat into the box, hides it there and glides the view
// into the box's camera over half a second; the get-out button then shows, and the controls that do nothing
// in a box (roamingControls: the joystick, jump, sprint) are hidden.
//
// Getting out passes the review gate first: while no review has been recorded on this device, the press asks
// the review manager for a review and the cat stays in. A review request of this run that failed opens the
// gate (a review service that keeps failing must not keep the cat in its box), and so does a game without a
// review manager. Past the gate the box comes back, the cat steps out of it (to the nearest spot clear of the
// box's walls where its capsule fits, out of the opening when there is room), the view cuts to the cat's
// follow camera and the body takes the heading of the camera at index 1 of the camera manager's list.
//
// The image is the UiImage on this node. Bind the hide button's click to "HideInBox" and the get-out
// button's to "GetOutOfBox".
class HideInBoxButton final : public engine::Component {
public:
    static constexpr float kSearchInterval = 0.3f;  // seconds between box searches (a search needs more)
    static constexpr float kReach = 2.0f;     // farthest box origin from the main camera, units (inclusive)
    static constexpr float kBlendIn = 0.5f;   // seconds the view takes to glide into the box
    static constexpr int kHeadingCamera = 1;  // index of the camera whose heading the cat leaves with
    static constexpr const char* kFollowCamera = "PlayerFollowCamera";  // the cat's first-person camera
    static constexpr int kStepOutDirections = 16;  // ways round the box tried for the cat to step out to
    static constexpr float kStepOutGap = 0.03f;    // room left between the cat's capsule and the box, units
    static constexpr float kStepOutSearch = 0.6f;  // how much farther out a blocked way is tried, units

    engine::Ref<engine::UiImage> image;           // the hide button's image: enabled is offered
    engine::Ref<engine::Node> getOutOfBoxButton;  // the get-out button, active only while the cat hides
    engine::AssetRef<engine::SoundClip> boxIn;    // played at the box when the cat gets in
    engine::AssetRef<engine::SoundClip> boxOut;   // played at the box when the cat gets out
    double lastCheckTime = 0.0;                   // game clock at the last box search
    engine::Ref<Box> foundedBox;                  // the box last found near the view; kept when none is near
    std::vector<engine::Ref<engine::Node>> roamingControls;  // controls hidden while the cat hides

    static const engine::FieldTable& Fields();

    // The hide press: the cat goes into the box last found (nothing happens before one was found).
    void HideInBox();
    // The get-out press: the review gate, then out of the box.
    void GetOutOfBox();
    // The throttled search for the first box within reach of the main camera.
    void CheckForObject();

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    // Whether a get-out press lets the cat out now; when it does not, it has started a review request.
    bool PassReviewGate();
    // Puts the button beside the box on the screen, clear of the controls, or withdraws it when the box is
    // out of the view.
    void PlaceTheButton(const Box& box);
    // Shows (true) or hides the controls that do nothing while the cat is in a box.
    void ShowRoamingControls(bool shown);
    // Puts the cat's body where it stands free beside the box it leaves.
    void StepOutOf(Box& box);

    engine::Ref<engine::UiRect> _rect;            // the button's rectangle, placed beside the box
    std::vector<engine::Ref<Box>> _warnedNoRoom;  // boxes already logged as having no room to step out to
};

}  // namespace game
