// SPDX-License-Identifier: MIT
#include "game/player/UICanvasControllerInput.h"

#include "engine/core/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiInput.h"
#include "game/shell/GameSettings.h"
#include "game/shell/PauseMenu.h"

namespace game {

namespace {
const engine::Touch& TouchAt(int k) {
    return engine::Input::Current().Touches()[static_cast<std::size_t>(k)];
}
bool Began(int k) {
    return TouchAt(k).phase == engine::TouchPhase::Began;
}
// The finger is gone: lifted, or taken by the system (focus lost, the pointer locked mid-drag). Either ends
// the look.
bool Over(int k) {
    return TouchAt(k).IsOver();
}
}  // namespace

const engine::FieldTable& UICanvasControllerInput::Fields() {
    using U = UICanvasControllerInput;
    static const engine::FieldTable table =
        engine::FieldTable::Of<U>()
            .Config("tovrinInputs", &U::tovrinInputs)
            .Config("sensitivity", &U::sensitivity)
            .Unit("look units/pixel")
            .State("look", &U::look)
            .State("prevMousePos", &U::prevMousePos)
            .State("lookInput", &U::lookInput)
            .State("prevTouch", &U::prevTouch)
            .Config("m_Raycaster", &U::m_Raycaster)
            .Property<engine::Vec2>(
                "m_PointerEventData", [](const U& c) { return c.m_PointerEventData.position; }, nullptr)
            .Property<bool>(
                "m_EventSystem", [](const U& c) { return c.m_EventSystem != nullptr; }, nullptr)
            .Property<int>(
                "results", [](const U& c) { return static_cast<int>(c.results.size()); }, nullptr)
            .State("_input", &U::_input)
            .State("desktopLook", &U::desktopLook)
            .Build();
    return table;
}

void UICanvasControllerInput::OnStart() {
    m_EventSystem = &GetScene().System<engine::UiInput>();
}

void UICanvasControllerInput::VirtualMoveInput(engine::Vec2 virtualMoveDirection) {
    tovrinInputs->MoveInput(virtualMoveDirection);
}
void UICanvasControllerInput::VirtualLookInput(engine::Vec2 virtualLookDirection) {
    tovrinInputs->LookInput(virtualLookDirection);
}
void UICanvasControllerInput::VirtualJumpInput(bool virtualJumpState) {
    tovrinInputs->JumpInput(virtualJumpState);
}
void UICanvasControllerInput::VirtualSprintInput(bool virtualSprintState) {
    tovrinInputs->SprintInput(virtualSprintState);
}
void UICanvasControllerInput::DesktopLookInput(engine::Vec2 motion) {
    desktopLook = motion;
}

void UICanvasControllerInput::CandidateTest(int k) {
    const engine::Vec2 position = TouchAt(k).position;
    m_PointerEventData = PointerEventData{position};
    results.clear();
    m_Raycaster->Raycast(m_PointerEventData.position, results);
    const int halfWidth = static_cast<int>(engine::Input::Current().ScreenSize().x) / 2;
    // The look half is the one the stick is not on: the left half for a left-handed player.
    const bool leftHanded = settings::Read(settings::kLeftHanded, 0, 1, 0) == 1;
    const bool lookHalf =
        leftHanded ? position.x < static_cast<float>(halfWidth) : position.x > static_cast<float>(halfWidth);
    if (results.empty() && lookHalf) {
        lookInput = k;
        prevMousePos = position;
    }
}

void UICanvasControllerInput::LookStep(int k) {
    const engine::Vec2 p = TouchAt(k).position;
    engine::Vec2 delta = p - prevMousePos;
    const float dpi = engine::Input::Current().ScreenDpi();
    // A leap this long is a finger put down elsewhere, not a drag.
    if (glm::length(delta) > settings::LookLeapPixels(dpi)) delta = engine::Vec2{0.0f};
    prevMousePos = p;
    // The player's sensitivity over the screen's density: a centimetre of swipe turns alike on every phone.
    const settings::LookSettings player = settings::Look(dpi);
    const float perPixel = sensitivity * player.scale;
    look = engine::Vec2{delta.x * perPixel * player.signX, -delta.y * perPixel * player.signY};
}

void UICanvasControllerInput::ReBase(int k) {
    prevMousePos = TouchAt(k).position;
}

void UICanvasControllerInput::Reset() {
    look = engine::Vec2{0.0f};
    lookInput = -1;
}

void UICanvasControllerInput::OneTouch() {
    if (Began(0)) CandidateTest(0);
    if (Over(0) && (lookInput == 0 || lookInput == 1)) {
        Reset();
        return;
    }
    if (lookInput == 1) {
        if (prevTouch == 1) ReBase(0);
        LookStep(0);
        prevTouch = 0;
    }
    if (lookInput == 0) LookStep(0);
}

void UICanvasControllerInput::TwoTouches() {
    if (Began(1)) {
        CandidateTest(1);
    } else if (Began(0)) {
        CandidateTest(0);
    }
    if ((Over(1) && lookInput == 1) || (Over(0) && lookInput == 0)) {
        Reset();
        return;
    }
    if (lookInput == 0) {
        if (prevTouch != 1) ReBase(0);
        LookStep(0);
        prevTouch = 1;
    }
    if (lookInput == 1) {
        if (prevTouch != 1) ReBase(1);
        LookStep(1);
        prevTouch = 1;
    }
}

void UICanvasControllerInput::CameraRotation() {
    // A paused game does not turn; a look finger held over the pause starts afresh.
    if (PauseMenu::IsPaused()) {
        Reset();
        tovrinInputs->LookDistanceInput(look);
        return;
    }
    const int count = engine::Input::Current().TouchCount();
    if (count == 1) {
        OneTouch();
    } else if (count >= 2) {
        TwoTouches();
    }
    // The desktop's look stands in while no finger looks, in the same unit as a finger's drag. Both are this
    // frame's movement, a distance: the controller turns by it whatever the frame time.
    // The mouse and the gamepad take the player's sensitivity and inversion, not the screen's density.
    const bool desktop = lookInput == -1 && desktopLook != engine::Vec2{0.0f};
    if (!desktop) {
        tovrinInputs->LookDistanceInput(look);
        return;
    }
    const settings::LookSettings player = settings::Look(0.0f);
    const float perPixel = sensitivity * player.scale;
    tovrinInputs->LookDistanceInput(
        engine::Vec2{desktopLook.x * perPixel * player.signX, -desktopLook.y * perPixel * player.signY});
}

}  // namespace game
