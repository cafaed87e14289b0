// SPDX-License-Identifier: MIT
#include "game/services/Register.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/services/AdManager.h"
#include "game/services/ConsentDialog.h"
#include "game/services/ReviewRequestManager.h"
#include "game/services/ReviewSheet.h"

namespace game {
// Adds five service components to the engine's registry, each under a text name equal to its class
// name. The text is separate from the type, so renaming a class leaves the registered name
// unchanged.
void RegisterServices() {
    engine::ComponentRegistry::Add<AdManager>("AdManager");
    engine::ComponentRegistry::Add<BannerActivator>("BannerActivator");
    engine::ComponentRegistry::Add<ReviewRequestManager>("ReviewRequestManager");
    engine::ComponentRegistry::Add<ReviewSheet>("ReviewSheet");
    engine::ComponentRegistry::Add<ConsentDialog>("ConsentDialog");
}
}  // namespace game
