// SPDX-License-Identifier: MIT
#include "game/objects/Register.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/objects/ActionButton.h"
#include "game/objects/Aquarium.h"
#include "game/objects/CatLitterBox.h"
#include "game/objects/Chandelier.h"
#include "game/objects/ChandelierCrash.h"
#include "game/objects/ChandelierRigidbody.h"
#include "game/objects/FishMotion.h"
#include "game/objects/FlowerPot.h"
#include "game/objects/FridgeDoor.h"
#include "game/objects/GasFlame.h"
#include "game/objects/Hamster.h"
#include "game/objects/LampAction.h"
#include "game/objects/Limb.h"
#include "game/objects/MischiefList.h"
#include "game/objects/MischiefRow.h"
#include "game/objects/Pan.h"
#include "game/objects/Radio.h"
#include "game/objects/RecordRigidbodyFall.h"
#include "game/objects/Sausage.h"
#include "game/objects/Sausages.h"
#include "game/objects/TV.h"

namespace game {
// Binds component classes of the game's objects to string names in the engine's registry. The
// template argument picks the class and the literal gives the name; nothing ties the two together,
// so renaming a class leaves its registered name as it was. A new class needs its header included
// above and a line here.
void RegisterObjects() {
    engine::ComponentRegistry::Add<ActionButton>("ActionButton");
    engine::ComponentRegistry::Add<FlowerPot>("FlowerPot");
    engine::ComponentRegistry::Add<LampAction>("LampAction");
    engine::ComponentRegistry::Add<TV>("TV");
    engine::ComponentRegistry::Add<Chandelier>("Chandelier");
    engine::ComponentRegistry::Add<ChandelierRigidbody>("ChandelierRigidbody");
    engine::ComponentRegistry::Add<ChandelierCrash>("ChandelierCrash");
    engine::ComponentRegistry::Add<Limb>("Limb");
    // Its field table is empty, but it is registered like the others, by class and name.
    engine::ComponentRegistry::Add<RecordRigidbodyFall>("RecordRigidbodyFall");
    engine::ComponentRegistry::Add<GasFlame>("GasFlame");
    engine::ComponentRegistry::Add<Pan>("Pan");
    engine::ComponentRegistry::Add<FridgeDoor>("FridgeDoor");
    // The next two names differ by one letter. Sausage looks for a Sausages component above it and
    // throws when there is none, so the pairs must not be crossed.
    engine::ComponentRegistry::Add<Sausages>("Sausages");
    engine::ComponentRegistry::Add<Sausage>("Sausage");
    engine::ComponentRegistry::Add<Aquarium>("Aquarium");
    engine::ComponentRegistry::Add<FishMotion>("FishMotion");
    engine::ComponentRegistry::Add<Hamster>("Hamster");
    engine::ComponentRegistry::Add<CatLitterBox>("CatLitterBox");
    engine::ComponentRegistry::Add<Radio>("Radio");
    engine::ComponentRegistry::Add<MischiefList>("MischiefList");
    engine::ComponentRegistry::Add<MischiefRow>("MischiefRow");
}
}  // namespace game
