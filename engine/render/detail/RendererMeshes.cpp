// SPDX-License-Identifier: MIT
#include <algorithm>
#include <limits>

#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/detail/RendererImpl.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine::render_detail {
namespace {
// The share of the depth buffer nearest the eye that renderers drawn in front of the world are kept in. The
// world reaches into it only closer than about 1.05 times the near plane.
constexpr float kInFrontDepth = 0.05f;

// The shaders' gamma is 2 (see Shaders.h).
Vec3 Linear(Color c) {
    return Vec3(c) * Vec3(c);
}

// True when the box lies wholly outside one of the clip volume's planes (so it cannot be seen).
bool OutsideClip(const Mat4& clipFromModel, Vec3 lo, Vec3 hi) {
    Vec4 corner[8];
    for (int i = 0; i < 8; ++i) {
        corner[i] =
            clipFromModel * Vec4((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z, 1.0f);
    }
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            bool allOut = true;
            for (const Vec4& c : corner) allOut = allOut && side * c[axis] > c.w;
            if (allOut) return true;
        }
    }
    return false;
}

// True when no shadow the box casts can fall inside the camera's view: the box, padded by `margin` (the
// filtered lookup's reach and its normal offset), swept along the sun to the far end of the sun's box, lies
// wholly outside one of the view's planes. The sweep is the convex hull of the box's corners and the same
// corners moved along the sun, so testing those sixteen points is exact for it.
bool ShadowMissesView(const Mat4& world, Vec3 lo, Vec3 hi, const FrameView& view, const FrameLights& lights,
                      float margin) {
    Vec3 worldLo(std::numeric_limits<float>::max());
    Vec3 worldHi(std::numeric_limits<float>::lowest());
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner =
            Vec3(world * Vec4((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z, 1.0f));
        worldLo = glm::min(worldLo, corner);
        worldHi = glm::max(worldHi, corner);
    }
    worldLo -= Vec3(margin);
    worldHi += Vec3(margin);
    // The sun's box is orthographic: its depth grows steadily along the sun, up to 1 at its far end.
    const float depthPerMetre = (lights.lightViewProjection * Vec4(lights.sunDirection, 0.0f)).z;
    if (depthPerMetre <= 0.0f) return false;
    Vec3 points[16];
    float reach = 0.0f;
    for (int i = 0; i < 8; ++i) {
        points[i] = Vec3((i & 1) ? worldHi.x : worldLo.x, (i & 2) ? worldHi.y : worldLo.y,
                         (i & 4) ? worldHi.z : worldLo.z);
        const float depth = (lights.lightViewProjection * Vec4(points[i], 1.0f)).z;
        reach = std::max(reach, (1.0f - depth) / depthPerMetre);
    }
    for (int i = 0; i < 8; ++i) points[8 + i] = points[i] + lights.sunDirection * reach;
    Vec4 clip[16];
    for (int i = 0; i < 16; ++i) clip[i] = view.viewProjection * Vec4(points[i], 1.0f);
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            bool allOut = true;
            for (const Vec4& c : clip) allOut = allOut && side * c[axis] > c.w;
            if (allOut) return true;
        }
    }
    return false;
}
}  // namespace

const GpuMesh* RendererState::MeshFor(const MeshRenderer& renderer, int slot) {
    if (renderer.IsMorphed()) {
        MorphEntry& entry = morphs[renderer.Sequence()];
        entry.lastFrame = frame;
        if (entry.meshes.size() != renderer.model->submeshes.size()) {
            entry.meshes.clear();
            entry.meshes.resize(renderer.model->submeshes.size());
            entry.version = ~0ull;
        }
        if (entry.version != renderer.MorphVersion()) {
            for (std::size_t s = 0; s < entry.meshes.size(); ++s) {
                entry.meshes[s].Upload(renderer.MorphedMesh(static_cast<int>(s)), true);
            }
            entry.version = renderer.MorphVersion();
            morphedThisFrame = true;
        }
        return &entry.meshes[slot];
    }
    auto& cached = models[renderer.model.get()];
    if (!cached.first) {
        cached.first = renderer.model;
        cached.second.resize(renderer.model->submeshes.size());
        for (std::size_t s = 0; s < cached.second.size(); ++s)
            cached.second[s].Upload(renderer.model->submeshes[s].mesh, false);
    }
    return &cached.second[slot];
}

void RendererState::Collect(Scene& scene, const FrameView& view, const FrameLights& lights) {
    items.clear();
    restingCasters.clear();
    morphedThisFrame = false;
    const bool shadows = lights.hasSun && lights.sunShadows;
    // The lit shader looks the map up a normal offset of 1.5 texels away and filters over the texels next to
    // it: two more texels of room keep every caster that can touch a visible lookup.
    const float shadowMargin = 4.0f * lights.shadowTexel;
    for (const MeshRenderer* renderer : scene.FindAll<MeshRenderer>()) {
        if (!renderer->IsLive() || !renderer->model || batch.Contains(renderer)) continue;
        if ((view.mask & Layers::Bit(renderer->GetNode().Layer())) == 0) continue;
        const Mat4& world = renderer->GetTransform().LocalToWorld();
        const Model& model = *renderer->model;
        const bool visible = !OutsideClip(view.viewProjection * world, model.boundsMin, model.boundsMax);
        const bool inSun = shadows && renderer->castShadows &&
                           !OutsideClip(lights.lightViewProjection * world, model.boundsMin, model.boundsMax);
        bool resting = false;
        if (inSun && !renderer->IsMorphed()) {
            CasterMotion& motion = motions[renderer->Sequence()];
            if (motion.model != world || motion.lastFrame + 1 < frame) {
                motion.model = world;
                motion.stillSince = frame;
            }
            motion.lastFrame = frame;
            resting = frame - motion.stillSince >= kRestFrames;
        }
        // A moving caster counts only where its shadow can be seen: the sun's box holds the whole house,
        // most of it behind the camera.
        const bool caster =
            inSun && !resting &&
            !ShadowMissesView(world, model.boundsMin, model.boundsMax, view, lights, shadowMargin);
        if (!visible && !caster && !resting) continue;
        const Vec3 centre = Vec3(world * Vec4(0.5f * (model.boundsMin + model.boundsMax), 1.0f));
        for (int slot = 0; slot < renderer->MaterialCount(); ++slot) {
            DrawItem item;
            item.renderer = renderer;
            item.material = renderer->SharedMaterial(slot);
            item.mesh = MeshFor(*renderer, slot);
            item.model = world;
            item.distance = glm::distance(centre, view.position);
            item.visible = visible;
            item.caster = caster && !item.material->transparent;
            if (resting && !item.material->transparent) restingCasters.emplace_back(item.mesh, world);
            if (visible || item.caster) items.push_back(item);
        }
    }
}

void RendererState::ShadowPass(const FrameLights& lights, Renderer::Stats& stats) {
    // The sun and the casters often stand still (a look around, a pause): the map from last frame is right.
    std::vector<std::pair<const GpuMesh*, Mat4>> contents;
    for (const DrawItem& item : items) {
        if (item.caster) contents.emplace_back(item.mesh, item.model);
    }
    const bool staticStale = lights.lightViewProjection != shadowView ||
                             batch.Version() != shadowBatchVersion || restingCasters != shadowResting;
    if (!staticStale && !morphedThisFrame && contents == shadowContents) return;
    shadowContents = std::move(contents);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // A slope-scaled offset keeps both the shadows and the lit sides of thin walls and floors clean. A solid
    // draws only its faces turned toward the sun: the map keeps the nearest depth, which is always theirs.
    // An open mesh (a leaf, a flap) draws every face, so that it shadows from either side.
    glCullFace(GL_BACK);
    const auto drawDepth = [&](const GpuMesh& mesh, const Mat4& model) {
        if (mesh.IsClosed()) {
            glEnable(GL_CULL_FACE);
            // A mirrored node turns its faces' winding around.
            glFrontFace(glm::determinant(glm::mat3(model)) < 0.0f ? GL_CCW : GL_CW);
        } else {
            glDisable(GL_CULL_FACE);
        }
        mesh.DrawDepth();
        ++stats.shadowDrawCalls;
    };
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glViewport(0, 0, shadowSize, shadowSize);
    depth.Use();
    depth.Set("uLightViewProj", lights.lightViewProjection);
    if (staticStale) {
        // The house itself and what rests in it: most of the map's triangles, drawn again only when the
        // sun's box steps with the camera, the static set changes or a caster comes to rest or moves off.
        shadowView = lights.lightViewProjection;
        shadowBatchVersion = batch.Version();
        shadowResting = restingCasters;
        glBindFramebuffer(GL_FRAMEBUFFER, staticShadowFbo);
        glClear(GL_DEPTH_BUFFER_BIT);
        // The outermost texels stay at the far depth: a lookup outside the map clamps onto them and finds
        // no shadow, so the lit shader needs no test of its own for it.
        glEnable(GL_SCISSOR_TEST);
        glScissor(1, 1, shadowSize - 2, shadowSize - 2);
        depth.Set("uModel", Mat4(1.0f));
        for (const StaticBatch::Group& group : batch.Groups()) {
            if (!group.castShadows ||
                OutsideClip(lights.lightViewProjection, group.boundsMin, group.boundsMax)) {
                continue;
            }
            drawDepth(group.mesh, Mat4(1.0f));
            ++stats.staticShadowDrawCalls;
        }
        for (const auto& [mesh, model] : restingCasters) {
            depth.Set("uModel", model);
            drawDepth(*mesh, model);
            ++stats.staticShadowDrawCalls;
        }
        glDisable(GL_SCISSOR_TEST);
    }
    // The moving casters over a copy of the static depths.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, staticShadowFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo);
    glBlitFramebuffer(0, 0, shadowSize, shadowSize, 0, 0, shadowSize, shadowSize, GL_DEPTH_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glEnable(GL_SCISSOR_TEST);
    glScissor(1, 1, shadowSize - 2, shadowSize - 2);
    for (const DrawItem& item : items) {
        if (!item.caster) continue;
        depth.Set("uModel", item.model);
        drawDepth(*item.mesh, item.model);
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RendererState::BindMaterial(GlProgram& program, const Material& material, bool receiveShadows) {
    program.Set("uColor", Color(Linear(material.color), material.color.a));
    program.Set("uEmission", Linear(material.emissionColor) * material.GetFloat("_Multiplier", 1.0f));
    program.Set("uGloss", material.GetFloat("_Glossiness", 0.0f));
    program.Set("uUnlit", material.unlit ? 1.0f : 0.0f);
    program.Set("uReceiveShadows", receiveShadows ? 1.0f : 0.0f);
    program.Set("uDoubleSided", material.doubleSided ? 1.0f : 0.0f);
}

void RendererState::MeshPass(const FrameView& view, const FrameLights& lights, const RenderSettings& settings,
                             Renderer::Stats& stats) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Faces wind so that cross(b - a, c - a) points out; seen through the left-handed view that is clockwise.
    glFrontFace(GL_CW);

    const bool shadows = lights.hasSun && lights.sunShadows;
    // Both mesh programs take the frame's light; the plain one leaves out the shadow lookup.
    for (GlProgram* program : {&lit, &litPlain}) {
        program->Use();
        program->Set("uViewProj", view.viewProjection);
        program->Set("uLightViewProj", lights.lightViewProjection);
        program->Set("uShadowNormalOffset", 1.5f * lights.shadowTexel);
        program->Set("uShadowStrength", shadows ? std::clamp(settings.shadowStrength, 0.0f, 1.0f) : 0.0f);
        program->Set("uSunDirection", lights.sunDirection);
        program->Set("uSunColor", lights.hasSun ? lights.sunColor : Vec3(0.0f));
        const float ambient = settings.ambientIntensity;
        program->Set("uAmbientSky", Linear(settings.ambientSkyColor) * ambient);
        program->Set("uAmbientGround", Linear(settings.ambientGroundColor) * ambient);
        for (int i = 0; i < 2; ++i) {
            const std::string index = "[" + std::to_string(i) + "]";
            program->Set(("uPointPosition" + index).c_str(), lights.pointPosition[i]);
            program->Set(("uPointColor" + index).c_str(), lights.pointColor[i]);
            program->Set(("uPointRange" + index).c_str(), lights.pointRange[i]);
        }
        program->Set("uCameraPosition", view.position);
        program->Set("uFogColor", Linear(settings.fogColor));
        program->Set("uFog",
                     settings.fogEnd > 0.0f ? Vec2(settings.fogStart, settings.fogEnd) : Vec2(1e9f, 2e9f));
        program->Set("uExposure", settings.exposure);
    }
    lit.Use();
    lit.Set("uShadowTexel", 1.0f / static_cast<float>(shadowSize));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    lit.Set("uShadowMap", 0);

    std::vector<const DrawItem*> opaque;
    std::vector<const DrawItem*> transparent;
    for (const DrawItem& item : items) {
        if (!item.visible) continue;
        (item.material->transparent ? transparent : opaque).push_back(&item);
    }
    // Opaque from near to far, then the static walls and floors behind them: hidden pixels fail the depth
    // test before they are shaded. Transparent from far to near so glass blends right.
    std::sort(opaque.begin(), opaque.end(),
              [](const DrawItem* a, const DrawItem* b) { return a->distance < b->distance; });
    std::sort(transparent.begin(), transparent.end(),
              [](const DrawItem* a, const DrawItem* b) { return a->distance > b->distance; });

    // What each program has bound: uniforms stay with their program.
    struct Bound {
        const Material* material = nullptr;
        bool receive = false;
        bool identity = false;  // uModel is the identity (the static cells)
    };
    Bound bound[2];
    GlProgram* current = &lit;
    const auto use = [&](bool lookup, const Material& material, bool receive) -> Bound& {
        GlProgram& program = lookup ? lit : litPlain;
        if (&program != current) {
            program.Use();
            current = &program;
        }
        Bound& b = bound[lookup ? 0 : 1];
        if (b.material != &material || b.receive != receive) {
            BindMaterial(program, material, receive);
            b.material = &material;
            b.receive = receive;
        }
        // Culling is shared state, which the other program's material may have changed.
        if (material.doubleSided) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
        }
        return b;
    };
    // The shadow can change a face only where the sun reaches it and it takes shadows.
    const auto needsLookup = [&](const Material& material, bool receive) {
        return shadows && receive && !material.unlit;
    };
    bool inFront = false;
    auto draw = [&](const DrawItem& item) {
        const bool receive = item.renderer->receiveShadows;
        Bound& b = use(needsLookup(*item.material, receive), *item.material, receive);
        if (item.renderer->drawInFront != inFront) {
            // The paws' depths are squeezed into the nearest slice of the buffer: they still hide one another
            // in their own order, and anything of the world, however close, lies behind them.
            inFront = item.renderer->drawInFront;
            glDepthRangef(0.0f, inFront ? kInFrontDepth : 1.0f);
        }
        current->Set("uModel", item.model);
        current->Set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(item.model))));
        b.identity = false;
        // A mirrored node turns its faces' winding around.
        glFrontFace(glm::determinant(glm::mat3(item.model)) < 0.0f ? GL_CCW : GL_CW);
        item.mesh->Draw();
        ++stats.drawCalls;
        stats.triangles += item.mesh->VertexCount() / 3;
        if (current == &litPlain) stats.plainTriangles += item.mesh->VertexCount() / 3;
    };
    for (const DrawItem* item : opaque) draw(*item);
    if (inFront) glDepthRangef(0.0f, 1.0f);
    inFront = false;
    glFrontFace(GL_CW);
    // The static cells in view, nearest first, so that the near walls hide what stands behind them before
    // it is shaded.
    std::vector<std::pair<float, const StaticBatch::Group*>> cells;
    for (const StaticBatch::Group& group : batch.Groups()) {
        if (OutsideClip(view.viewProjection, group.boundsMin, group.boundsMax)) continue;
        const Vec3 nearest = glm::clamp(view.position, group.boundsMin, group.boundsMax);
        cells.emplace_back(glm::distance(nearest, view.position), &group);
    }
    std::sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The faces no sunlight reaches come first in a cell's mesh: unless the material is glossy (its
    // highlight takes the shadow whichever way the face turns) or double-sided (the back of a face turned
    // away is turned toward the sun, and looks the map up from its other side), they are drawn without the
    // lookup.
    const bool sorted = batch.SortedFor(SunKey(lights));
    const auto drawCells = [&](const StaticBatch::Group& group, bool lookup, int first, int count) {
        if (count <= 0) return;
        Bound& b = use(lookup, *group.material, group.receiveShadows);
        if (!b.identity) {
            current->Set("uModel", Mat4(1.0f));
            current->Set("uNormalMatrix", glm::mat3(1.0f));
            b.identity = true;
        }
        group.mesh.DrawCorners(first, count);
        ++stats.drawCalls;
        stats.triangles += count / 3;
        if (!lookup) stats.plainTriangles += count / 3;
    };
    // The corners of each cell drawn without the lookup: all, or its first `turnedCorners`.
    const auto plainCorners = [&](const StaticBatch::Group& group) {
        const int corners = group.mesh.VertexCount();
        if (!needsLookup(*group.material, group.receiveShadows)) return corners;
        const bool split =
            sorted && !group.material->doubleSided && group.material->GetFloat("_Glossiness", 0.0f) <= 0.0f;
        return split ? std::min(group.turnedCorners, corners) : 0;
    };
    // Every cell's plain part, then every cell's looked-up part, each nearest first: one change of program,
    // not two for each cell (on a software rasteriser each costs about what a small draw does).
    for (const auto& [distance, group] : cells) drawCells(*group, false, 0, plainCorners(*group));
    for (const auto& [distance, group] : cells) {
        const int plainPart = plainCorners(*group);
        drawCells(*group, true, plainPart, group->mesh.VertexCount() - plainPart);
    }
    SkyPass(view, settings, stats);
    current = nullptr;
    bound[0] = bound[1] = Bound{};
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const DrawItem* item : transparent) draw(*item);
    if (inFront) glDepthRangef(0.0f, 1.0f);
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CW);
}

}  // namespace engine::render_detail
