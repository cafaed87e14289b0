// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/render/DebugLines.h"
#include "engine/render/ParticleBillboard.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/detail/RendererImpl.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine::render_detail {
namespace {
// Draws the two unlit overlays, billboard particles and debug lines, from vertices rebuilt on the
// CPU in world space for each call. ParticlePass gathers the live emitters this view's layer mask
// admits, sorts them from far to near and issues one draw per emitter; LinePass turns the queued
// segments into one draw and empties the queue. Both pack colours to bytes and stream through
// their own vertex array and buffer. They share GL state: LinePass enables blending but takes the
// blend function as it finds it.
struct ParticleVertex {
    Vec3 position;
    Vec2 corner;
    std::uint8_t color[4];
};
static_assert(sizeof(ParticleVertex) == 24);

struct LineVertex {
    Vec3 position;
    std::uint8_t color[4];
};
// Three floats and four bytes with no padding; a size change would break any attribute stride set
// up for 16 bytes.
static_assert(sizeof(LineVertex) == 16);

// Adding 0.5 before the cast rounds to nearest instead of truncating: 0.5 becomes 127.5 + 0.5 =
// 128. Clamping first keeps values above 1 from overflowing the byte.
void Pack(Color c, std::uint8_t out[4]) {
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<std::uint8_t>(std::clamp(c[i], 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

void RendererState::ParticlePass(Scene& scene, const FrameView& view, Renderer::Stats& stats) {
    std::vector<const ParticleEmitter*> emitters;
    for (const ParticleEmitter* emitter : scene.FindAll<ParticleEmitter>()) {
        if (emitter->IsLive() && emitter->IsAlive() && emitter->preset &&
            (view.mask & Layers::Bit(emitter->GetNode().Layer())) != 0) {
            emitters.push_back(emitter);
        }
    }
    // Leaving here touches no GL state and counts no draw call.
    if (emitters.empty()) return;
    // Effects from far to near; within one effect the particles blend in birth order, which reads fine for
    // small puffs and keeps the sort per effect, not per particle.
    std::sort(emitters.begin(), emitters.end(), [&](const ParticleEmitter* a, const ParticleEmitter* b) {
        return glm::distance(a->GetTransform().Position(), view.position) >
               glm::distance(b->GetTransform().Position(), view.position);
    });
    glEnable(GL_DEPTH_TEST);
    // Particles are still tested against the depth already drawn, but write none, so overlapping
    // quads blend instead of cutting each other out.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    particles.Use();
    particles.Set("uViewProj", view.viewProjection);
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
    std::vector<ParticleVertex> vertices;
    const Vec2 corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const ParticleEmitter* emitter : emitters) {
        const ParticlePreset& preset = *emitter->preset;
        vertices.clear();
        const BillboardView facing{view.position, view.right, view.up};
        for (const Particle& p : emitter->Particles()) {
            const ParticleBillboard quad =
                BillboardFor(preset, p, emitter->WorldPosition(p), p.velocity, facing);
            ParticleVertex v;
            Pack(preset.ColorAt(p.age / p.lifetime), v.color);
            for (const Vec2& c : corners) {
                // The corners run from -1 to 1, so each axis is half the quad's extent: corner (1,
                // -1) lands at centre + axisX - axisY.
                v.position = quad.centre + quad.axisX * c.x + quad.axisY * c.y;
                v.corner = c;
                vertices.push_back(v);
            }
        }
        // Additive output arrives already multiplied by alpha in kParticleFragment, hence GL_ONE
        // for the source; uAdditive must agree with this choice.
        if (preset.blend == ParticleBlend::Additive) {
            glBlendFunc(GL_ONE, GL_ONE);
        } else {
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        particles.Set("uSprite", static_cast<int>(preset.sprite));
        particles.Set("uAdditive", preset.blend == ParticleBlend::Additive ? 1.0f : 0.0f);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ParticleVertex)),
                     vertices.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
        ++stats.drawCalls;
    }
    // glClear obeys the depth mask, so leaving it off would stop later depth clears.
    glDepthMask(GL_TRUE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void RendererState::LinePass(const FrameView& view, Renderer::Stats& stats) {
    const auto& segments = DebugLines::Segments();
    // Queued segments are dropped even when drawing is disabled, otherwise the list would grow
    // from frame to frame.
    if (!DebugLines::IsEnabled() || segments.empty()) {
        DebugLines::Clear();
        return;
    }
    std::vector<LineVertex> vertices;
    vertices.reserve(segments.size() * 2);
    for (const DebugLines::Segment& s : segments) {
        LineVertex v;
        Pack(s.color, v.color);
        v.position = s.from;
        vertices.push_back(v);
        v.position = s.to;
        vertices.push_back(v);
    }
    // Lines show through whatever stands in front of them. The test is still off when this method
    // returns.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    lines.Use();
    lines.Set("uViewProj", view.viewProjection);
    glBindVertexArray(lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(LineVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices.size()));
    ++stats.drawCalls;
    DebugLines::Clear();
}

}  // namespace engine::render_detail
