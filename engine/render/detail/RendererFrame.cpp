// SPDX-License-Identifier: MIT
#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/detail/RendererImpl.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine::render_detail {
namespace {
// The shaders' gamma is 2 (see Shaders.h).
Vec3 Linear(Color c) { return Vec3(c) * Vec3(c); }

// The sun's view: an orthographic box around the part of the scene in front of the camera. It moves in
// steps of whole texels, so that shadow edges do not crawl, and only by coarse steps (a sixteenth of the
// box), so that a walking camera keeps the same map for a while and it is not drawn again every frame; the
// box is made larger by one step so that the view stays covered between steps.
Mat4 SunViewProjection(const FrameView& view, Vec3 sunDirection, float distance, int texels) {
    const float reach = std::max(distance * 0.6f, 1.0f);
    const float radius = reach * 1.125f;
    const Vec3 centre = view.position + view.forward * (distance * 0.4f);
    const Quat rotation = LookRotation(sunDirection, std::abs(sunDirection.y) > 0.99f ? kForward : kUp);
    const Mat4 lightView = glm::inverse(glm::mat4_cast(rotation));
    Vec3 local = Vec3(lightView * Vec4(centre, 1.0f));
    const float texel = 2.0f * radius / static_cast<float>(texels);
    const float step = texel * static_cast<float>(texels / 16);
    local.x = std::floor(local.x / step) * step;
    local.y = std::floor(local.y / step) * step;
    local.z = std::floor(local.z / step) * step;
    const float depthReach = radius + 30.0f;
    const Mat4 projection = glm::orthoLH_NO(local.x - radius, local.x + radius, local.y - radius, local.y + radius,
                                            local.z - depthReach, local.z + radius + step);
    return projection * lightView;
}
}  // namespace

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
        lights.lightViewProjection = SunViewProjection(view, lights.sunDirection, settings.shadowDistance, shadowSize);
    }
}

void RendererState::Render(Scene& scene, Vec2 viewport, Renderer::Stats& stats) {
    ++frame;
    static const RenderSettings kDefaults;
    const RenderSettings* found = scene.FindFirst<RenderSettings>();
    const RenderSettings& settings = found ? *found : kDefaults;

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
    view.projection = camera->ProjectionMatrix(viewport.x / std::max(viewport.y, 1.0f));
    view.viewProjection = view.projection * view.view;
    const Transform& t = camera->GetTransform();
    view.position = t.Position();
    view.forward = t.Forward();
    view.right = t.Right();
    view.up = t.Up();
    view.mask = camera->cullingMask;

    FrameLights lights;
    SetupLights(scene, view, settings, lights);
    if (batch.Update(scene)) {
        // Rebuilding the batch is the moment renderers may have gone: drop their GPU leftovers too.
        std::erase_if(morphs, [&](const auto& entry) { return entry.second.lastFrame + 1 < frame; });
    }
    Collect(scene, view, lights);
    if (lights.hasSun && lights.sunShadows) ShadowPass(lights, stats);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, static_cast<GLsizei>(viewport.x), static_cast<GLsizei>(viewport.y));
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    MeshPass(view, lights, settings, stats);
    ParticlePass(scene, view, stats);
    LinePass(view, stats);
    stats.staticGroups = static_cast<int>(batch.Groups().size());
    std::erase_if(morphs, [&](const auto& entry) { return entry.second.lastFrame + 120 < frame; });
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
