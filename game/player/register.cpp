// SPDX-License-Identifier: MIT
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiBinding.h"
#include "game/player/Box.h"
#include "game/player/BoxEyes.h"
#include "game/player/CameraManager.h"
#include "game/player/CatPlayer.h"
#include "game/player/EyeClearance.h"
#include "game/player/FirstPersonController.h"
#include "game/player/HideInBoxButton.h"
#include "game/player/SleepEyes.h"
#include "game/player/TovrinInputs.h"
#include "game/player/UICanvasControllerInput.h"

namespace game {
// Makes the player components known to the engine under string names, then does the same for those
// of their methods that take one value. The methods are grouped by argument type, bool or Vec2,
// and each is tied to its class. The names are plain strings the compiler does not check against
// the code, so renaming a method leaves its registered name as it was.
void RegisterPlayerComponents() {
    using engine::Vec2;
    engine::ComponentRegistry::Add<CatPlayer>("CatPlayer");
    engine::ComponentRegistry::Add<TovrinInputs>("TovrinInputs");
    engine::ComponentRegistry::Add<Box>("Box");
    engine::ComponentRegistry::Add<BoxEyes>("BoxEyes");
    engine::ComponentRegistry::Add<SleepEyes>("SleepEyes");
    engine::ComponentRegistry::Add<HideInBoxButton>("HideInBoxButton");
    engine::ValueOperations<bool>::Add<BoxEyes>("Activate", &BoxEyes::Activate);
    engine::ComponentRegistry::Add<FirstPersonController>("FirstPersonController");
    engine::ComponentRegistry::Add<EyeClearance>("EyeClearance");
    engine::ComponentRegistry::Add<UICanvasControllerInput>("UICanvasControllerInput");
    engine::ComponentRegistry::Add<CameraManager>("CameraManager");

    engine::ValueOperations<Vec2>::Add<TovrinInputs>("MoveInput", &TovrinInputs::MoveInput);
    // The two look operations differ in the kind they set: LookInput marks the value as a turn per
    // second, LookDistanceInput as this frame's whole turn, so a binding must pick the one
    // matching its source.
    engine::ValueOperations<Vec2>::Add<TovrinInputs>("LookInput", &TovrinInputs::LookInput);
    engine::ValueOperations<Vec2>::Add<TovrinInputs>("LookDistanceInput", &TovrinInputs::LookDistanceInput);
    engine::ValueOperations<bool>::Add<TovrinInputs>("JumpInput", &TovrinInputs::JumpInput);
    engine::ValueOperations<bool>::Add<TovrinInputs>("SprintInput", &TovrinInputs::SprintInput);
    using U = UICanvasControllerInput;
    engine::ValueOperations<Vec2>::Add<U>("VirtualMoveInput", &U::VirtualMoveInput);
    engine::ValueOperations<Vec2>::Add<U>("VirtualLookInput", &U::VirtualLookInput);
    engine::ValueOperations<bool>::Add<U>("VirtualJumpInput", &U::VirtualJumpInput);
    engine::ValueOperations<bool>::Add<U>("VirtualSprintInput", &U::VirtualSprintInput);
    // Unlike the four relays above, this one writes nothing to the record: the motion is stored
    // and CameraRotation converts it in the late update.
    engine::ValueOperations<Vec2>::Add<U>("DesktopLookInput", &U::DesktopLookInput);
}
}  // namespace game
