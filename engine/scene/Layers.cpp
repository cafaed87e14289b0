// SPDX-License-Identifier: MIT
#include "engine/scene/Layers.h"

namespace engine {

namespace {
// Keeps one shared table of 32 layer names, seeded with the built-in ones and open to overwriting
// by index; a name is found by scanning from layer 0, so the lowest match wins.
std::array<std::string, Layers::kCount> BuiltInNames() {
    std::array<std::string, Layers::kCount> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
}
}  // namespace

std::array<std::string, Layers::kCount>& Layers::Names() {
    static std::array<std::string, kCount> names = BuiltInNames();
    return names;
}

void Layers::ResetNames() { Names() = BuiltInNames(); }

std::optional<int> Layers::FromName(std::string_view name) {
    // Unnamed slots hold empty strings, so without this an empty name would match layer 3 in the
    // built-in table.
    if (name.empty()) return std::nullopt;
    const auto& names = Names();
    for (int i = 0; i < kCount; ++i) {
        if (names[static_cast<std::size_t>(i)] == name) return i;
    }
    return std::nullopt;
}

const std::string& Layers::NameOf(int layer) {
    // Static, so the reference handed back for an out-of-range index outlives the call.
    static const std::string none;
    if (layer < 0 || layer >= kCount) return none;
    return Names()[static_cast<std::size_t>(layer)];
}

bool Layers::SetName(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) return false;
    Names()[static_cast<std::size_t>(layer)] = std::move(name);
    return true;
}

}  // namespace engine
