// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/GlProgram.h"
#include "engine/render/Model.h"
#include "engine/render/Renderer.h"
#include "engine/render/detail/GpuMesh.h"
#include "engine/render/detail/StaticBatch.h"
#include "engine/scene/Layers.h"

namespace engine {
class Camera;
class MeshRenderer;
class RenderSettings;
}  // namespace engine

namespace engine::render_detail {

// The camera's view for one frame.
struct FrameView {
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Mat4 viewProjection{1.0f};
    Vec3 position{0.0f};
    Vec3 forward{0.0f, 0.0f, 1.0f};
    Vec3 right{1.0f, 0.0f, 0.0f};
    Vec3 up{0.0f, 1.0f, 0.0f};
    LayerMask mask = Layers::kAll;
    Vec2 viewport{1.0f};
};

// The lights of one frame, in linear colour.
struct FrameLights {
    bool hasSun = false;
    bool sunShadows = false;
    Vec3 sunDirection{0.0f, -1.0f, 0.0f};  // the way the light travels
    Vec3 sunColor{0.0f};
    Vec3 pointPosition[2] = {Vec3(0.0f), Vec3(0.0f)};
    Vec3 pointColor[2] = {Vec3(0.0f), Vec3(0.0f)};
    float pointRange[2] = {1.0f, 1.0f};
    Mat4 lightViewProjection{1.0f};
    float shadowTexel = 0.0f;  // world size of one shadow-map texel
    bool fixedBox = false;     // the sun's box holds every static caster and does not follow the camera
};

// One mesh to draw this frame.
struct DrawItem {
    const MeshRenderer* renderer = nullptr;
    const Material* material = nullptr;
    const GpuMesh* mesh = nullptr;
    Mat4 model{1.0f};
    float distance = 0.0f;  // from the camera, for sorting transparent items
    bool visible = false;   // inside the camera's view
    bool caster = false;    // inside the sun's view and casting
};

// How long a shadow caster has stood still, to draw the resting ones with the static casters.
struct CasterMotion {
    Mat4 model{0.0f};             // its pose when last seen
    std::int64_t stillSince = 0;  // the frame it took that pose
    std::int64_t lastFrame = 0;   // the frame it was last seen, to drop entries of renderers that went
};

// A morphed renderer's own buffers.
struct MorphEntry {
    std::uint64_t version = ~0ull;  // MorphVersion uploaded
    std::vector<GpuMesh> meshes;    // per submesh
    std::int64_t lastFrame = 0;     // frame last drawn, to drop entries of renderers that went
};

struct RendererState {
    bool Init(std::string& error);
    bool MakeShadowTarget(GLuint& texture, GLuint& fbo, bool compare, std::string& error) const;
    // Makes the shadow maps `size` texels a side (a failure keeps the old ones and logs it once).
    void ResizeShadowMaps(int size);
    // Draws into `framebuffer` (0: the window's) at `size` pixels; the camera's projection takes the
    // window's `aspect`, which a scaled target keeps only to the nearest pixel.
    void Render(Scene& scene, GLuint framebuffer, Vec2 size, float aspect, const Renderer::Quality& quality,
                Renderer::Stats& stats);
    // The scaled scene's target, made again when its size changes (its program the first time). False with
    // `error` when GL refuses either.
    bool SceneTarget(int width, int height, std::string& error);
    void FreeSceneTarget();
    // Stretches the scaled scene over the window's framebuffer, `viewport` pixels.
    void Present(Vec2 viewport);

    void Collect(Scene& scene, const FrameView& view, const FrameLights& lights);
    const GpuMesh* MeshFor(const MeshRenderer& renderer, int slot);
    // What the static faces are sorted by this frame (see StaticBatch::FaceSun).
    StaticBatch::SunKey SunKey(const FrameLights& lights) const;
    void SetupLights(Scene& scene, const FrameView& view, const RenderSettings& settings,
                     FrameLights& lights);
    void ShadowPass(const FrameLights& lights, Renderer::Stats& stats);
    void SkyPass(const FrameView& view, const RenderSettings& settings, Renderer::Stats& stats);
    void MeshPass(const FrameView& view, const FrameLights& lights, const RenderSettings& settings,
                  Renderer::Stats& stats);
    void BindMaterial(GlProgram& program, const Material& material, bool receiveShadows);
    void ParticlePass(Scene& scene, const FrameView& view, Renderer::Stats& stats);
    void LinePass(const FrameView& view, Renderer::Stats& stats);

    GlProgram lit;        // meshes
    GlProgram litPlain;   // meshes no shadow can fall on
    GlProgram depth;      // shadow casters
    GlProgram sky;        // the clear gradient
    GlProgram particles;  // billboards
    GlProgram lines;      // debug lines
    GlProgram present;    // the scaled scene stretched over the window, built on first use
    GLuint emptyVao = 0;  // for the sky's buffer-less triangle
    GLuint shadowFbo = 0;
    GLuint shadowMap = 0;
    GLuint staticShadowFbo = 0;  // the static casters' depths, drawn only when the sun's view changes
    GLuint staticShadowMap = 0;
    int shadowSize = 1024;            // texels a side
    bool shadowResizeFailed = false;  // a failed resize was logged; the old size stays
    GLuint particleVao = 0;
    GLuint particleBuffer = 0;
    GLuint lineVao = 0;
    GLuint lineBuffer = 0;
    // The target a render scale below 1 draws the scene into: a colour texture (the present pass samples it:
    // a software GL blits scaled far more slowly than it draws) and depth.
    GLuint sceneFbo = 0;
    GLuint sceneColor = 0;
    GLuint sceneDepth = 0;
    int sceneWidth = 0;
    int sceneHeight = 0;

    StaticBatch batch;  // merged static geometry
    // Models' GPU meshes by model, each kept alive while cached.
    std::unordered_map<const Model*, std::pair<AssetRef<Model>, std::vector<GpuMesh>>> models;
    std::unordered_map<std::uint64_t, MorphEntry> morphs;  // by renderer sequence
    std::vector<DrawItem> items;                           // this frame's meshes
    // Casters that have rested kRestFrames inside the sun's box: drawn into the static casters' map, not
    // each frame (a resting pot, the bowls, the granny's chair).
    static constexpr std::int64_t kRestFrames = 30;
    std::unordered_map<std::uint64_t, CasterMotion> motions;  // by renderer sequence
    std::vector<std::pair<const GpuMesh*, Mat4>> restingCasters;
    std::int64_t frame = 0;  // frames rendered
    // What the shadow maps hold: the sun's view, static set and resting casters the static map was drawn for,
    // and the moving casters' meshes and poses drawn over it. A frame with the same of both draws no shadow
    // pass; a frame where only moving casters moved copies the static map and draws just them.
    std::vector<std::pair<const GpuMesh*, Mat4>> shadowContents;
    Mat4 shadowView{0.0f};
    std::uint64_t shadowBatchVersion = ~0ull;
    std::vector<std::pair<const GpuMesh*, Mat4>> shadowResting;  // the resting casters the static map holds
    bool morphedThisFrame = false;  // a morphed mesh changed: its shadow may have too
};

}  // namespace engine::render_detail
