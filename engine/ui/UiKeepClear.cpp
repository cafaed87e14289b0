// SPDX-License-Identifier: MIT
#include "engine/ui/UiKeepClear.h"

#include "engine/scene/FieldTable.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

// Registers the marker with no fields of its own and gathers the screen rectangles of the live
// marks.
const FieldTable& UiKeepClear::Fields() {
    static const FieldTable table = FieldTable::Of<UiKeepClear>();
    return table;
}

void CollectKeepClearRects(const Scene& scene, std::vector<Rect>& out) {
    for (const UiKeepClear* mark : scene.FindAll<UiKeepClear>()) {
        if (!mark->IsLive()) continue;
        // A mark on a node without a UiRect is skipped; out is not cleared first.
        if (const UiRect* rect = mark->GetNode().GetComponent<UiRect>()) out.push_back(rect->ScreenRect());
    }
}

}  // namespace engine
