// SPDX-License-Identifier: MIT
#include "engine/ui/Register.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DesktopPlayInput.h"
#include "engine/ui/OnScreenButton.h"
#include "engine/ui/OnScreenStick.h"
#include "engine/ui/TouchZone.h"
#include "engine/ui/UiArrow.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiKeepClear.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"

namespace engine {

// Ties the user-interface component types to the strings the registry knows them by, each spelled
// like its class. UiControl, the base of OnScreenButton and OnScreenStick, has no entry of its
// own, so a control is registered through its derived type. A new component type needs its own Add
// line here and its header included above.
void RegisterUiComponents() {
    ComponentRegistry::Add<UiRect>("UiRect");
    ComponentRegistry::Add<Canvas>("Canvas");
    ComponentRegistry::Add<UiImage>("UiImage");
    ComponentRegistry::Add<UiArrow>("UiArrow");
    ComponentRegistry::Add<UiText>("UiText");
    ComponentRegistry::Add<UiButton>("UiButton");
    ComponentRegistry::Add<OnScreenStick>("OnScreenStick");
    ComponentRegistry::Add<OnScreenButton>("OnScreenButton");
    ComponentRegistry::Add<TouchZone>("TouchZone");
    ComponentRegistry::Add<UiSlider>("UiSlider");
    ComponentRegistry::Add<UiKeepClear>("UiKeepClear");
    ComponentRegistry::Add<DesktopPlayInput>("DesktopPlayInput");
}

}  // namespace engine
