// SPDX-License-Identifier: MIT
#include "game/shell/Register.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/shell/ChangeGameMode.h"
#include "game/shell/ControlsLayout.h"
#include "game/shell/ControlsLayoutEditor.h"
#include "game/shell/JoystickMode.h"
#include "game/shell/MainMenu.h"
#include "game/shell/MenuMusic.h"
#include "game/shell/PauseMenu.h"
#include "game/shell/SceneFade.h"
#include "game/shell/SceneLoader.h"
#include "game/shell/SceneTransition.h"
#include "game/shell/SettingControl.h"
#include "game/shell/SettingSwitch.h"
#include "game/shell/SettingsScreen.h"
#include "game/shell/SoundCaptions.h"
#include "game/shell/SoundStarter.h"

namespace game {
// Enters the shell's component types in the engine's component registry, each under a string equal
// to its class name. The calls do not use one another's results. The strings are literals, so
// renaming a class leaves its registered name as it was, and whatever looks the type up by name
// depends on that string. A new shell component needs a line of its own here, even when it shares
// a header with another, as PauseButton does with PauseMenu.
void RegisterShell() {
    engine::ComponentRegistry::Add<MainMenu>("MainMenu");
    engine::ComponentRegistry::Add<ChangeGameMode>("ChangeGameMode");
    engine::ComponentRegistry::Add<SceneTransition>("SceneTransition");
    // Registered like the others, although SceneFade::Begin adds the component by type and does
    // not need the name.
    engine::ComponentRegistry::Add<SceneFade>("SceneFade");
    engine::ComponentRegistry::Add<SceneLoader>("SceneLoader");
    engine::ComponentRegistry::Add<MenuMusic>("MenuMusic");
    engine::ComponentRegistry::Add<SoundStarter>("SoundStarter");
    engine::ComponentRegistry::Add<SoundCaptions>("SoundCaptions");
    engine::ComponentRegistry::Add<ControlsLayout>("ControlsLayout");
    engine::ComponentRegistry::Add<ControlsLayoutEditor>("ControlsLayoutEditor");
    engine::ComponentRegistry::Add<JoystickMode>("JoystickMode");
    engine::ComponentRegistry::Add<SettingSwitch>("SettingSwitch");
    engine::ComponentRegistry::Add<PauseMenu>("PauseMenu");
    engine::ComponentRegistry::Add<PauseButton>("PauseButton");
    engine::ComponentRegistry::Add<SettingsScreen>("SettingsScreen");
    engine::ComponentRegistry::Add<SettingControl>("SettingControl");
}
}  // namespace game
