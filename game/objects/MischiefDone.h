// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace game {

// Each piece of mischief the cat can do in the house, one per household object. The objects that report the
// object event go by its name ("FlowerPot", "LampAction", "TV", "Chandelier", "Fish", "Sausages",
// "LitterBox"); the others by their own ("GasFlame", "Pan", "FridgeDoor", "Sausage", "Hamster").
enum class MischiefKind {
    FlowerPot,   // the pot breaks
    LampAction,  // the thrown lamp lands
    TV,          // the toppled television first hits something
    Chandelier,  // the chandelier is let go
    GasFlame,    // the gas is lit
    Fish,        // a fish is caught from the aquarium
    Pan,         // a fish fried in the pan is eaten
    FridgeDoor,  // the fridge door is opened
    Sausages,    // the bunch is knocked off its rail
    Sausage,     // a fallen sausage is eaten
    Hamster,     // the hamster is booped across the floor
    LitterBox,   // the litter is scattered
};

// The names of the kinds as content spells them, in enum order.
const std::vector<std::string>& MischiefKindNames();

// The device keeps the mischief done so far: one stored key per kind, "mischief_" and the kind's name,
// written as 1 the first time it happens and flushed at once, so a tick survives the game being killed right
// after. Only 1 means done: an absent key, 0 or any other value (which the game never writes) means not done
// yet, and the next time it happens the key is written as 1 again. Nothing is ever deleted. Nothing here
// reports to analytics.
namespace mischief {

std::string StoredKey(MischiefKind kind);
bool IsDone(MischiefKind kind);

// The mischief `kind` has just happened. The first time on this device it is stored and every mischief list
// of `scene` ticks it with its flourish; after that it changes nothing. A broken list ends only its own step.
void Done(engine::Scene& scene, MischiefKind kind);

}  // namespace mischief
}  // namespace game
