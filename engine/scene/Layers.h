// SPDX-License-Identifier: MIT
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A set of layers, one bit each (bit n = layer n).
using LayerMask = std::uint32_t;

// The 32 named layers of the game. A node's layer is a number 0..31; content may name it instead.
// Layer 2, "Ignore Raycast", is left out of the default ray-cast mask.
class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kUi = 5;
    static constexpr LayerMask kAll = 0xFFFFFFFFu;
    static constexpr LayerMask kDefaultRaycastMask = kAll & ~(1u << kIgnoreRaycast);

    static constexpr LayerMask Bit(int layer) { return layer >= 0 && layer < kCount ? 1u << layer : 0u; }
    // The layer called `name`; none when no layer has that name.
    static std::optional<int> FromName(std::string_view name);
    // The name of a layer ("" for an unnamed one).
    static const std::string& NameOf(int layer);
    // Names a layer (content's layer table). Returns false for an index outside 0..31.
    static bool SetName(int layer, std::string name);
    // Back to the engine's own names only (before a layer table is applied again).
    static void ResetNames();
    // The mask of the named layers; unknown names are left out.
    template <class... Names>
    static LayerMask Mask(Names... names) {
        LayerMask mask = 0;
        ((mask |= FromName(names) ? Bit(*FromName(names)) : 0u), ...);
        return mask;
    }

private:
    static std::array<std::string, kCount>& Names();
};

}  // namespace engine
