// SPDX-License-Identifier: MIT
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/render/detail/RendererImpl.h"
#include "engine/render/detail/Shaders.h"

namespace engine::render_detail {

// Creates the GL objects the renderer draws with and replaces those whose size changes. Init has
// to succeed, with a GL context current, before anything is drawn: it builds the programs, both
// shadow targets and the particle and line layouts. Shadow targets take their size from the shared
// `shadowSize`, so a resize sets that field before making new ones. SceneTarget has to return true
// before Present, which samples its texture with the program built there and borrows Init's empty
// vertex array. Failures come back as false with text in `error`, except in ResizeShadowMaps,
// which logs and carries on.
bool RendererState::MakeShadowTarget(GLuint& texture, GLuint& fbo, bool compare, std::string& error) const {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Both shadow maps need this same format and size: ShadowPass copies one onto the other with a
    // depth blit, which GL allows only between matching depth formats.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, shadowSize, shadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_SHORT, nullptr);
    // With comparison on, linear filtering blends the results of neighbouring depth tests, which
    // softens shadow edges. The static map is only copied, so nearest is enough.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, compare ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, compare ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (compare) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    // There is no colour attachment, so colour drawing and reading are turned off; some GL
    // versions call the framebuffer incomplete otherwise.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // This leaves the window's framebuffer bound, so Render resizes the maps before it binds its
    // own target.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "render: the shadow map framebuffer is incomplete (status " + std::to_string(status) + ")";
        return false;
    }
    return true;
}

void RendererState::ResizeShadowMaps(int size) {
    // Render calls this each frame. After one failure every later request is ignored, whatever its
    // size, so the attempt and its log line are not repeated.
    if (size == shadowSize || shadowResizeFailed) return;
    const int oldSize = shadowSize;
    // MakeShadowTarget overwrites the handles it is given, so the old ones are kept here until
    // both new targets are complete.
    const GLuint old[4] = {shadowMap, shadowFbo, staticShadowMap, staticShadowFbo};
    shadowSize = size;
    std::string error;
    if (!MakeShadowTarget(shadowMap, shadowFbo, true, error) ||
        !MakeShadowTarget(staticShadowMap, staticShadowFbo, false, error)) {
        Log::Error(error + "; the shadow map stays " + std::to_string(oldSize) + " texels");
        shadowResizeFailed = true;
        shadowSize = oldSize;
        shadowMap = old[0];
        shadowFbo = old[1];
        staticShadowMap = old[2];
        staticShadowFbo = old[3];
        return;
    }
    glDeleteTextures(1, &old[0]);
    glDeleteFramebuffers(1, &old[1]);
    glDeleteTextures(1, &old[2]);
    glDeleteFramebuffers(1, &old[3]);
    // The new maps hold nothing yet: the next shadow pass draws the static casters again.
    shadowBatchVersion = ~0ull;
    shadowContents.clear();
}

bool RendererState::SceneTarget(int width, int height, std::string& error) {
    // The stored size is set only on success and zeroed on release, so a failed attempt is tried
    // again at the next call.
    if (sceneFbo && width == sceneWidth && height == sceneHeight) return true;
    // Built before the old target is freed, so a program that fails to build leaves that target as
    // it was.
    if (!present.Built() &&
        !present.Build("render: the scaled scene's", kPresentVertex, kPresentFragment, error))
        return false;
    FreeSceneTarget();
    glGenTextures(1, &sceneColor);
    glBindTexture(GL_TEXTURE_2D, sceneColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // GL repeats textures by default, which would blend the opposite edge into the border pixels
    // when the image is stretched.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffers(1, &sceneDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &sceneFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    // Colour is a texture because Present samples it; depth is only tested against while drawing,
    // so a renderbuffer will do.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "render: the scaled scene's framebuffer of " + std::to_string(width) + "x" +
                std::to_string(height) + " is incomplete (status " + std::to_string(status) + ")";
        FreeSceneTarget();
        return false;
    }
    sceneWidth = width;
    sceneHeight = height;
    return true;
}

void RendererState::FreeSceneTarget() {
    if (sceneFbo) glDeleteFramebuffers(1, &sceneFbo);
    if (sceneColor) glDeleteTextures(1, &sceneColor);
    if (sceneDepth) glDeleteRenderbuffers(1, &sceneDepth);
    // Zeroed handles make a second call harmless and make SceneTarget build anew.
    sceneFbo = sceneColor = sceneDepth = 0;
    sceneWidth = sceneHeight = 0;
}

void RendererState::Present(Vec2 viewport) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, static_cast<GLsizei>(viewport.x), static_cast<GLsizei>(viewport.y));
    // The triangle has to replace every pixel it covers, whatever state the scene's passes left.
    // MeshPass turns depth testing and culling on again for the next frame.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    present.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneColor);
    present.Set("uScene", 0);
    // The draw reads no vertex attributes, but a core profile still wants a vertex array bound.
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Unbound, so that the next frame's drawing into it never meets it as a texture.
    glBindTexture(GL_TEXTURE_2D, 0);
}

bool RendererState::Init(std::string& error) {
    // The present program is left out here: SceneTarget builds it when a scaled target is first
    // asked for.
    if (!lit.Build("render: the mesh", kLitVertex, kLitFragment, error)) return false;
    if (!litPlain.Build("render: the unshadowed mesh", kLitVertex, kLitPlainFragment, error)) return false;
    if (!depth.Build("render: the shadow", kDepthVertex, kDepthFragment, error)) return false;
    if (!sky.Build("render: the sky", kSkyVertex, kSkyFragment, error)) return false;
    if (!particles.Build("render: the particle", kParticleVertex, kParticleFragment, error)) return false;
    if (!lines.Build("render: the line", kLineVertex, kLineFragment, error)) return false;

    glGenVertexArrays(1, &emptyVao);

    // The sun's map, sampled with comparison by the mesh shader, and the map of the static casters alone,
    // which is copied under the moving casters.
    if (!MakeShadowTarget(shadowMap, shadowFbo, true, error)) return false;
    if (!MakeShadowTarget(staticShadowMap, staticShadowFbo, false, error)) return false;

    // Particles: position, corner, colour; lines: position and colour at the mesh attribute slots.
    glGenVertexArrays(1, &particleVao);
    glGenBuffers(1, &particleBuffer);
    glBindVertexArray(particleVao);
    // Each attribute pointer below records the buffer bound at that moment in the bound vertex
    // array, so both binds come first.
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
    // Three position floats (12 bytes), two corner floats (8) and four colour bytes (4) make 24,
    // hence the offsets 0, 12 and 20.
    constexpr GLsizei kParticleStride = 24;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kParticleStride, reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kParticleStride, reinterpret_cast<const void*>(12));
    glEnableVertexAttribArray(2);
    // Normalised: a byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, kParticleStride,
                          reinterpret_cast<const void*>(20));

    glGenVertexArrays(1, &lineVao);
    glGenBuffers(1, &lineBuffer);
    glBindVertexArray(lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer);
    // Three position floats and four colour bytes: 12 + 4 = 16. Slot 1 stays disabled, as lines
    // carry no normal, and colour keeps slot 2.
    constexpr GLsizei kLineStride = 16;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kLineStride, reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, kLineStride, reinterpret_cast<const void*>(12));
    // Unbound so that later attribute calls cannot change the line layout by accident.
    glBindVertexArray(0);

    Log::Info("render: forward renderer ready, shadow map " + std::to_string(shadowSize) + " texels");
    return true;
}

}  // namespace engine::render_detail
