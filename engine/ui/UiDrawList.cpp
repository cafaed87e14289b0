// SPDX-License-Identifier: MIT
#include "engine/ui/UiDrawList.h"

#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

// Walks the canvases in drawing order and lets each collected graphic append its own shapes,
// reusing one vector that is emptied for every canvas.
void BuildDrawList(const Scene& scene, UiPrimitives& out) {
    std::vector<UiGraphic*> graphics;
    for (const Canvas* canvas : CanvasesInDrawOrder(scene)) {
        graphics.clear();
        CollectGraphics(*canvas, graphics);
        for (const UiGraphic* graphic : graphics) graphic->Build(out);
    }
}

}  // namespace engine
