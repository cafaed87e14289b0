// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

#include "engine/ui/UiPrimitives.h"

namespace engine {

// The game's vector icons, drawn by us from distance-field shapes. One-colour icons take the image's colour;
// the cat heads carry their own fur, eye and nose colours (the image's colour tints them).
enum class UiIcon {
    None,
    Paw,
    Jump,
    Sprint,
    Box,
    Exit,
    Hint,
    CatHeadGinger,
    CatHeadBlack,
    Speaker,
    MusicNote,
};

// The icon names as content spells them, in enum order ("None", "Paw", ...).
const std::vector<std::string>& UiIconNames();

// Appends the shapes of `icon` fitted in a circle of `radius` pixels about `center`.
void AppendIcon(UiPrimitives& out, UiIcon icon, Vec2 center, float radius, Color tint);

}  // namespace engine
