// SPDX-License-Identifier: MIT
#include "game/register.h"

namespace game {
// Gathers the folders' registration functions into one call. They are declared here by hand, so a
// new folder needs a declaration and a call.
void RegisterPlayerComponents();
void RegisterServicesComponents();
void RegisterShellComponents();
void RegisterObjectsComponents();
void RegisterGrannyComponents();
void RegisterStoryComponents();

void RegisterComponents() {
    RegisterPlayerComponents();
    RegisterServicesComponents();
    RegisterShellComponents();
    RegisterObjectsComponents();
    RegisterGrannyComponents();
    RegisterStoryComponents();
}
}  // namespace game
