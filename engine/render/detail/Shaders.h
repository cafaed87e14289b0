// SPDX-License-Identifier: MIT
#pragma once

namespace engine::render_detail {

// Shader sources without their version header (GlProgram adds it). Vertex colours arrive as authored (sRGB),
// uniform colours already linear; the shaders light in linear space and write the output curve themselves,
// so the default framebuffer needs no sRGB support (not every phone's has it).
extern const char* const kLitVertex;    // meshes: world position, face normal, colour, shadow coordinate
extern const char* const kLitFragment;  // sun with soft shadow, two point lights, sky/ground ambient, fog
extern const char* const kLitPlainFragment;  // the shadowed end alone, where the lookup cannot change it
extern const char* const kDepthVertex;       // shadow casters into the sun's depth map
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;         // one triangle over the screen
extern const char* const kSkyFragment;       // the sky gradient by view direction
extern const char* const kParticleVertex;    // camera-facing quads built on the CPU
extern const char* const kParticleFragment;  // the sprite pictures, drawn procedurally
extern const char* const kLineVertex;        // debug lines
extern const char* const kLineFragment;
extern const char* const kPresentVertex;    // one triangle over the screen, with the target's coordinates
extern const char* const kPresentFragment;  // the scaled scene, stretched with bilinear filtering

}  // namespace engine::render_detail
