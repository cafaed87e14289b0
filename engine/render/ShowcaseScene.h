// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Math.h"

namespace engine {

class Scene;

// A small sunlit room corner that uses every feature of the renderer: static walls and floor merged into a
// few draw calls, furniture models, glass, a glowing lamp with a point light, soft sun shadows, fog, the
// camera rig and particles. The render test, the frame benchmark and `--scene RenderShowcase` show it.
struct ShowcaseScene {
    static constexpr const char* kName = "RenderShowcase";
    // The red toy block on the open floor: its shadow falls on bare planks.
    static constexpr Vec3 kBlockPosition{0.9f, 0.0f, 0.2f};
    static constexpr float kBlockSize = 0.5f;
    // The way the sun's light travels.
    static Vec3 SunDirection();
    // Builds the room into `scene` (content models from content/).
    static void Build(Scene& scene);
};

}  // namespace engine
