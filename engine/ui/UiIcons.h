// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

#include "engine/ui/UiPrimitives.h"

namespace engine {

// The game's vector icons, drawn by us from distance-field shapes. One-colour icons take the image's colour;
// the cat heads and the household things (the pot to the litter box) carry their own colours, which the
// image's colour tints.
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
    List,
    Tick,
    FlowerPot,
    Lamp,
    Television,
    Chandelier,
    Flame,
    Fish,
    Pan,
    Fridge,
    Sausages,
    Sausage,
    Hamster,
    LitterBox,
};

// The icon names as content spells them, in enum order ("None", "Paw", ...).
const std::vector<std::string>& UiIconNames();

// Appends the shapes of `icon` fitted in a circle of `radius` pixels about `center`.
void AppendIcon(UiPrimitives& out, UiIcon icon, Vec2 center, float radius, Color tint);

}  // namespace engine
