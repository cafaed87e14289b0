// SPDX-License-Identifier: MIT
#pragma once
#include "engine/audio/SoundClip.h"
#include "engine/core/Math.h"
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
// first box, in the scene's listing order, whose origin is within 2 units of the main camera, and offers
// itself over that box on the screen. A press moves the cat into the box, hides it there and glides the view
// into the box's camera over half a second; the get-out button then shows.
//
// Getting out passes the review gate first: while no review has been recorded on this device, the press asks
// the review manager for a review and the cat stays in. A review request of this run that failed opens the
// gate (a review service that keeps failing must not keep the cat in its box), and so does a game without a
// review manager. Past the gate the box comes back, the view cuts to the cat's follow camera and the body
// takes the heading of the camera at index 1 of the camera manager's list.
//
// Scene keys: getOutOfBoxButton (node path: the get-out button, shown only while the cat hides), boxIn and
// boxOut (sound clips, played at the box). The image is the UiImage on this node. Run-time state: image,
// lastCheckTime, foundedBox. Bind the hide button's click to "HideInBox" and the get-out button's to
// "GetOutOfBox".
class HideInBoxButton final : public engine::Component {
public:
    static constexpr float kSearchInterval = 0.3f;  // seconds between box searches (a search needs more)
    static constexpr float kReach = 2.0f;           // farthest box origin from the main camera, units (inclusive)
    static constexpr float kBlendIn = 0.5f;         // seconds the view takes to glide into the box
    static constexpr int kHeadingCamera = 1;        // index of the camera whose heading the cat leaves with
    static constexpr const char* kFollowCamera = "PlayerFollowCamera";  // the cat's first-person camera

    engine::Ref<engine::UiImage> image;              // the hide button's image: enabled is offered
    engine::Ref<engine::Node> getOutOfBoxButton;     // the get-out button, active only while the cat hides
    engine::AssetRef<engine::SoundClip> boxIn;       // played at the box when the cat gets in
    engine::AssetRef<engine::SoundClip> boxOut;      // played at the box when the cat gets out
    double lastCheckTime = 0.0;                      // game clock at the last box search, seconds
    engine::Ref<Box> foundedBox;                     // the box last found near the view; kept when none is near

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
    // Puts the button on the screen where the main camera sees `worldPosition`, inside its parent rectangle.
    void PlaceTheButton(engine::Vec3 worldPosition);

    engine::Ref<engine::UiRect> _rect;  // the button's rectangle, placed over the box
};

}  // namespace game
