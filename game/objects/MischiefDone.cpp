// SPDX-License-Identifier: MIT
#include "game/objects/MischiefDone.h"

#include "engine/core/Prefs.h"
#include "engine/scene/Scene.h"
#include "game/objects/MischiefList.h"

namespace game {

// Keeps in the device's preferences which mischief has been done, and passes the first time of
// each kind on to the lists in the scene. Reading and writing share StoredKey, so both use the
// same key.
const std::vector<std::string>& MischiefKindNames() {
    static const std::vector<std::string> names = {"FlowerPot", "LampAction", "TV",      "Chandelier",
                                                   "GasFlame",  "Fish",       "Pan",     "FridgeDoor",
                                                   "Sausages",  "Sausage",    "Hamster", "LitterBox"};
    return names;
}

namespace mischief {

std::string StoredKey(MischiefKind kind) {
    // The enum value is the index, so both must keep the same order: Fish is 5 and gives
    // "mischief_Fish".
    return "mischief_" + MischiefKindNames()[static_cast<std::size_t>(kind)];
}

bool IsDone(MischiefKind kind) {
    return engine::Prefs::GetInt(StoredKey(kind), 0) == 1;
}

void Done(engine::Scene& scene, MischiefKind kind) {
    if (IsDone(kind)) return;
    engine::Prefs::SetInt(StoredKey(kind), 1);
    engine::Prefs::Flush();
    for (MischiefList* list : scene.FindAll<MischiefList>()) {
        scene.Call(*list, "Ticked", [&] { list->Ticked(kind); });
    }
}

}  // namespace mischief
}  // namespace game
