// SPDX-License-Identifier: MIT
#pragma once

namespace game {
// Registers the component types of {'granny': 'the granny', 'objects': 'the household objects', 'player':
// 'the player', 'services': 'the services', 'shell': 'the shell (menus, settings, the play screen)', 'story':
// 'the story'} with the component registry, once at start-up.
void RegisterStory();
}  // namespace game
