// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/detail/GpuMesh.h"

namespace engine::render_detail {

// Finds the static faces that lie wholly in the shadow of the static casters, on the CPU, from the same
// sun's box the shadow map is drawn in: inside a house most walls and floors never see the sun, and a face
// the lookup would find shadowed at every pixel is drawn without it. It errs only one way: a face it is
// not sure of counts as lit.
//
// The map's depths are bounded from above texel by texel (a caster counts at a texel only where it surely
// covers the texel's centre, its depth there raised by the most the shadow pass's slope offset and the
// map's 16 bits can add); a receiving face is shadowed when the nearest depth it looks up, its corners moved
// by the lookup's normal offset, lies beyond every bound the filtered lookup can reach from it.
class StaticShade {
public:
    // One list of faces (a triangle list): casting into the map (`closed`: only its faces turned toward the
    // sun are drawn there) and receiving.
    struct Faces {
        const std::vector<GpuVertex>* corners = nullptr;
        bool casts = false;
        bool closed = false;
        bool receives = false;
    };
    // Works out, for the map `size` texels a side seen through `lightViewProjection`, which receiving faces
    // are wholly shadowed: `shaded[list][face]`. `normalOffset` is the lookup's (world units).
    static void Find(const std::vector<Faces>& lists, const Mat4& lightViewProjection, Vec3 sunDirection,
                     int size, float normalOffset, std::vector<std::vector<std::uint8_t>>& shaded);
};

}  // namespace engine::render_detail
