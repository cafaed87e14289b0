// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

class FieldTable;
class Scene;

// Marks a rectangle that the floating buttons (a prompt that follows something in the world) keep clear of
// while it is shown, as they keep clear of the controls: an instruction card the player must be able to read.
// It takes no touches of its own. No scene keys; it sits on a node with a UiRect.
class UiKeepClear final : public Component {
public:
    static const FieldTable& Fields();
};

// Appends the screen rectangles of every live keep-clear rectangle of the scene.
void CollectKeepClearRects(const Scene& scene, std::vector<Rect>& out);

}  // namespace engine
