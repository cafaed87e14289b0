// SPDX-License-Identifier: MIT
#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/detail/RendererImpl.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine::render_detail {
namespace {
// The shaders' gamma is 2 (see Shaders.h).
Vec3 Linear(Color c) {
    return Vec3(c) * Vec3(c);
}

// An orthographic box along the sun around `centre`, `radius` to each side and from 30 units toward the sun,
// moving in whole texels, so that shadow edges do not crawl, and in coarse steps (a sixteenth of the box),
// so that a walking camera keeps the same map for a while; the box is one step larger to stay covering.
Mat4 SunBox(Vec3 sunDirection, Vec3 centre, float radius, float texels) {
    const Quat rotation = LookRotation(sunDirection, std::abs(sunDirection.y) > 0.99f ? kForward : kUp);
    const Mat4 lightView = glm::inverse(glm::mat4_cast(rotation));
    Vec3 local = Vec3(lightView * Vec4(centre, 1.0f));
    const float step = 2.0f * radius / texels * std::floor(texels / 16.0f);
    local.x = std::floor(local.x / step) * step;
    local.y = std::floor(local.y / step) * step;
    local.z = std::floor(local.z / step) * step;
    const float depthReach = radius + 30.0f;
    const Mat4 projection = glm::orthoLH_NO(local.x - radius, local.x + radius, local.y - radius,
                                            local.y + radius, local.z - depthReach, local.z + radius + step);
    return projection * lightView;
}

// The sun's view. It follows the part of the scene in front of the camera; but when every static caster fits
// in a box not much larger than that (a house, a room), one fixed box, fitted to them as the sun sees them,
// holds them all, so the static casters' map is drawn once rather than each time the box steps with the
// camera.
Mat4 SunViewProjection(const FrameView& view, Vec3 sunDirection, float distance, int texels,
                       const StaticBatch& batch, float& texel, bool& fixedBox) {
    fixedBox = false;
    const float reach = std::max(distance * 0.6f, 1.0f);
    const float radius = reach * 1.125f;
    Vec3 lo;
    Vec3 hi;
    if (batch.CasterBounds(lo, hi)) {
        const Quat rotation = LookRotation(sunDirection, std::abs(sunDirection.y) > 0.99f ? kForward : kUp);
        const Mat4 lightView = glm::inverse(glm::mat4_cast(rotation));
        Vec3 near(std::numeric_limits<float>::max());
        Vec3 far(std::numeric_limits<float>::lowest());
        for (int i = 0; i < 8; ++i) {
            const Vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
            const Vec3 local = Vec3(lightView * Vec4(corner, 1.0f));
            near = glm::min(near, local);
            far = glm::max(far, local);
        }
        // A texel's worth of margin, so that the outermost faces are not cut by the box's edge.
        const float side = std::max(far.x - near.x, far.y - near.y);
        if (side <= 2.0f * radius * 1.6f) {
            texel = side / static_cast<float>(texels - 2);
            fixedBox = true;
            near -= Vec3(texel);
            far += Vec3(texel);
            const Mat4 projection = glm::orthoLH_NO(near.x, far.x, near.y, far.y, near.z - 30.0f, far.z);
            return projection * lightView;
        }
    }
    texel = 2.0f * radius / static_cast<float>(texels);
    return SunBox(sunDirection, view.position + view.forward * (distance * 0.4f), radius,
                  static_cast<float>(texels));
}
}  // namespace

StaticBatch::SunKey RendererState::SunKey(const FrameLights& lights) const {
    StaticBatch::SunKey key;
    if (!lights.hasSun) return key;
    key.sunDirection = lights.sunDirection;
    if (lights.sunShadows && lights.fixedBox) {
        key.fixedBox = true;
        key.shadowBox = lights.lightViewProjection;
        key.shadowSize = shadowSize;
        key.normalOffset = 1.5f * lights.shadowTexel;
    }
    return key;
}

void RendererState::SetupLights(Scene& scene, const FrameView& view, const RenderSettings& settings,
                                FrameLights& lights) {
    std::vector<const Light*> points;
    for (const Light* light : scene.FindAll<Light>()) {
        if (!light->IsLive()) continue;
        if (light->type == LightType::Directional && !lights.hasSun) {
            lights.hasSun = true;
            lights.sunShadows = light->shadows;
            lights.sunDirection = SafeNormalize(light->GetTransform().Forward());
            lights.sunColor = Linear(light->color) * light->intensity;
        } else if (light->type == LightType::Point) {
            points.push_back(light);
        }
    }
    // The two bulbs nearest the eye light the frame.
    std::sort(points.begin(), points.end(), [&](const Light* a, const Light* b) {
        return glm::distance(a->GetTransform().Position(), view.position) <
               glm::distance(b->GetTransform().Position(), view.position);
    });
    for (std::size_t i = 0; i < points.size() && i < 2; ++i) {
        lights.pointPosition[i] = points[i]->GetTransform().Position();
        lights.pointColor[i] = Linear(points[i]->color) * points[i]->intensity;
        lights.pointRange[i] = std::max(points[i]->range, 0.01f);
    }
    if (lights.hasSun && lights.sunShadows) {
        lights.lightViewProjection =
            SunViewProjection(view, lights.sunDirection, settings.shadowDistance, shadowSize, batch,
                              lights.shadowTexel, lights.fixedBox);
    }
}

void RendererState::Render(Scene& scene, GLuint framebuffer, Vec2 viewport, float aspect,
                           const Renderer::Quality& quality, Renderer::Stats& stats) {
    ++frame;
    ResizeShadowMaps(quality.shadowMapSize);
    static const RenderSettings kDefaults;
    const RenderSettings* found = scene.FindFirst<RenderSettings>();
    const RenderSettings& settings = found ? *found : kDefaults;

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, static_cast<GLsizei>(viewport.x), static_cast<GLsizei>(viewport.y));
    const Camera* camera = Camera::Main();
    if (!camera) {
        const Vec3 c = Vec3(settings.skyHorizonColor);
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    FrameView view;
    view.viewport = viewport;
    view.view = camera->ViewMatrix();
    view.projection = camera->ProjectionMatrix(aspect);
    view.viewProjection = view.projection * view.view;
    const Transform& t = camera->GetTransform();
    view.position = t.Position();
    view.forward = t.Forward();
    view.right = t.Right();
    view.up = t.Up();
    view.mask = camera->cullingMask;

    if (batch.Update(scene)) {
        // Rebuilding the batch is the moment renderers may have gone: drop their GPU leftovers too.
        std::erase_if(morphs, [&](const auto& entry) { return entry.second.lastFrame + 1 < frame; });
    }
    FrameLights lights;
    SetupLights(scene, view, settings, lights);
    if (!quality.shadows) lights.sunShadows = false;
    batch.FaceSun(SunKey(lights), frame);
    Collect(scene, view, lights);
    if (lights.hasSun && lights.sunShadows) ShadowPass(lights, stats);

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, static_cast<GLsizei>(viewport.x), static_cast<GLsizei>(viewport.y));
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    MeshPass(view, lights, settings, stats);
    ParticlePass(scene, view, stats);
    LinePass(view, stats);
    stats.staticGroups = static_cast<int>(batch.Groups().size());
    std::erase_if(morphs, [&](const auto& entry) { return entry.second.lastFrame + 120 < frame; });
    std::erase_if(motions, [&](const auto& entry) { return entry.second.lastFrame + 120 < frame; });
}

void RendererState::SkyPass(const FrameView& view, const RenderSettings& settings, Renderer::Stats& stats) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    sky.Use();
    sky.Set("uInverseViewProj", glm::inverse(view.viewProjection));
    sky.Set("uCameraPosition", view.position);
    sky.Set("uSkyTop", Linear(settings.skyTopColor));
    sky.Set("uSkyHorizon", Linear(settings.skyHorizonColor));
    sky.Set("uGround", Linear(settings.ambientGroundColor));
    sky.Set("uExposure", settings.exposure);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

}  // namespace engine::render_detail
