// SPDX-License-Identifier: MIT
#include "game/granny/Granny.h"

namespace game {

// Builds the table once, on the first call, and returns that same one afterwards. The mood names
// stand in the order of GrannyMood's values, 0 to 2; CallGranny, which needs a point, is not among
// the operations.
const engine::FieldTable& Granny::Fields() {
    static const engine::FieldTable table =
        engine::FieldTable::Of<Granny>()
            .Enum("grannyMood", &Granny::grannyMood, {"Normal", "Angry", "Kind"})
            .Operation("ChasePlayerCat", &Granny::ChasePlayerCat)
            .Operation("ForceCheckForCat", &Granny::ForceCheckForCat)
            .Operation("MakeGrannyAngry", &Granny::MakeGrannyAngry)
            .Operation("MakeGrannyNormal", &Granny::MakeGrannyNormal)
            .Operation("MakeGrannyKind", &Granny::MakeGrannyKind)
            .Operation("HitByCat", &Granny::HitByCat)
            .Build();
    return table;
}

}  // namespace game
