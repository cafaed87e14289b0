// SPDX-License-Identifier: MIT
#include "engine/render/detail/Shaders.h"

namespace engine::render_detail {

// Faces are flat, so everything but the shadow is worked out per vertex (once a face, in effect): ambient,
// the bulbs, the sun's facing, the fog and the output curve, for the lit and the shadowed end. The
// fragment shader only looks the shadow up and mixes the two, which keeps a full-screen frame cheap on a
// phone's fill rate (and on a software rasteriser's).
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uLightViewProj;
uniform float uShadowNormalOffset;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uGloss;
uniform float uUnlit;
uniform float uDoubleSided;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uPointPosition[2];
uniform vec3 uPointColor[2];
uniform float uPointRange[2];
uniform vec3 uCameraPosition;
uniform vec2 uFog;
uniform vec3 uFogColor;
uniform float uExposure;
uniform float uShadowStrength;
uniform float uReceiveShadows;
out vec3 vLit;
out vec3 vShaded;
out float vAlpha;
out vec3 vShadow;

// A gentle shoulder keeps bright lamps from clipping to flat white; colours are squared in and rooted out,
// a gamma of 2, close to the screen's and far cheaper than pow.
vec3 Finish(vec3 linear) {
    vec3 c = linear * uExposure;
    c = c / (1.0 + 0.18 * c);
    return sqrt(clamp(c, 0.0, 1.0));
}
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(uNormalMatrix * aNormal);
    vec3 toEye = uCameraPosition - world.xyz;
    // A double-sided face seen from behind is lit as its back.
    if (uDoubleSided > 0.5 && dot(n, toEye) < 0.0) n = -n;
    vec4 albedo = vec4(aColor.rgb * aColor.rgb, aColor.a) * uColor;
    vAlpha = albedo.a;
    vec4 shadow = uLightViewProj * vec4(world.xyz + n * uShadowNormalOffset, 1.0);
    vShadow = shadow.xyz * 0.5 + 0.5;
    vec3 base;
    vec3 sun;
    if (uUnlit > 0.5) {
        base = albedo.rgb + uEmission;
        sun = vec3(0.0);
    } else {
        vec3 toSun = -uSunDirection;
        // Light wraps a little past the terminator: the soft, toy-like look.
        float diffuse = clamp((dot(n, toSun) + 0.25) / 1.25, 0.0, 1.0);
        vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        for (int i = 0; i < 2; ++i) {
            vec3 d = uPointPosition[i] - world.xyz;
            float dist = length(d);
            float fall = clamp(1.0 - dist / max(uPointRange[i], 0.001), 0.0, 1.0);
            light += uPointColor[i] * fall * fall * clamp((dot(n, d / max(dist, 0.0001)) + 0.3) / 1.3, 0.0, 1.0);
        }
        base = albedo.rgb * light + uEmission;
        sun = albedo.rgb * uSunColor * diffuse;
        if (uGloss > 0.0) {
            vec3 h = normalize(toSun + normalize(toEye));
            sun += uSunColor * uGloss * pow(max(dot(n, h), 0.0), 8.0 + 56.0 * uGloss) * 0.5;
        }
    }
    // The two ends the shadow lookup chooses between, fogged and finished here.
    float fog = clamp((length(toEye) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    float strength = uReceiveShadows > 0.5 ? uShadowStrength : 0.0;
    vLit = Finish(mix(base + sun, uFogColor, fog));
    vShaded = Finish(mix(base + sun * (1.0 - strength), uFogColor, fog));
    gl_Position = uViewProj * world;
}
)";

// Mixes the two finished colours from kLitVertex by the shadow result: 1 gives vLit, 0 gives
// vShaded, and 0.25 on a shadow edge gives a quarter of the way to vLit. The third component of
// vShadow is the depth compared with the map. The vertex shader maps it to 0..1 without dividing
// by w, so uLightViewProj has to keep w at 1, as an orthographic projection does. Alpha is
// untouched by shadow.
const char* const kLitFragment = R"(
in vec3 vLit;
in vec3 vShaded;
in float vAlpha;
in vec3 vShadow;
uniform float uShadowTexel;
uniform lowp sampler2DShadow uShadowMap;
layout(location = 0) out vec4 outColor;

// One filtered tap: it compares a 2x2 block, so the edge fades over a texel. Outside the map the lookup
// clamps onto its border, kept at the far depth: no shadow there. Past the far plane the depth compared is
// clamped to it, so what lies below every caster is shadowed by what stands over it.
float SunShadow() {
    return texture(uShadowMap, vShadow);
}

void main() {
    outColor = vec4(mix(vShaded, vLit, SunShadow()), vAlpha);
}
)";

// For faces whose every pixel the lookup would find in shadow (wholly in the static casters' shadow), and
// those where the shadow changes nothing (turned from the sun, unlit, not receiving, no shadows this frame:
// the lit and shadowed ends are the same colour): the shadowed end, without the lookup, most of a pixel's
// cost.
const char* const kLitPlainFragment = R"(
in vec3 vShaded;
in float vAlpha;
layout(location = 0) out vec4 outColor;

void main() {
    outColor = vec4(vShaded, vAlpha);
}
)";

// Places casters in the light's clip space with the same uLightViewProj and uModel as kLitVertex,
// so both agree on where a surface lies. Only the receiving side is pushed along its normal by
// uShadowNormalOffset; casters stay put, and that gap keeps a surface from shadowing itself.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightViewProj;
uniform mat4 uModel;
void main() {
    gl_Position = uLightViewProj * uModel * vec4(aPosition, 1.0);
}
)";

// The depth that matters is written by the rasteriser, and the constant colour carries no
// information. Nothing is discarded and no alpha is read, so a translucent caster throws as solid
// a shadow as an opaque one.
const char* const kDepthFragment = R"(
layout(location = 0) out vec4 outColor;
void main() {
    outColor = vec4(1.0);
}
)";

// Needs no vertex attributes: a draw of three vertices gives (-1, -1), (3, -1) and (-1, 3), one
// triangle that covers the whole screen without a diagonal seam. Since z equals w, the depth is
// exactly 1, so over a buffer cleared to 1 the depth function must accept equal values or no sky
// appears.
const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPosition;
out vec3 vRay;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    // The far plane's point under each corner, from the eye: across the screen it moves in a straight line
    // with the pixel, so the interpolated ray is each pixel's own, and the pixels only normalise it.
    vec4 far = uInverseViewProj * vec4(p, 1.0, 1.0);
    vRay = far.xyz / far.w - uCameraPosition;
    // At the far plane: drawn after the meshes, only the pixels nothing covers are shaded.
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The value up is the sine of the ray's elevation. The sky reaches uSkyTop at 0.65, about 40
// degrees up, and the ground reaches uGround at 0.3 below, about 17 degrees down. Both branches
// give uSkyHorizon at zero, so no line shows there. The last steps repeat Finish from kLitVertex
// and have to change with it, or sky and fogged meshes stop matching in brightness: an exposed
// value of 1 becomes 1 / 1.18 = 0.85, then 0.92 after the root.
const char* const kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uGround;
uniform float uExposure;
layout(location = 0) out vec4 outColor;
void main() {
    float up = vRay.y * inversesqrt(dot(vRay, vRay));
    vec3 sky = mix(uSkyHorizon, uSkyTop, smoothstep(0.0, 0.65, up));
    vec3 c = up >= 0.0 ? sky : mix(uSkyHorizon, uGround, smoothstep(0.0, 0.3, -up));
    c *= uExposure;
    c = c / (1.0 + 0.18 * c);
    outColor = vec4(sqrt(clamp(c, 0.0, 1.0)), 1.0);
}
)";

// Positions are already in world space, since ParticlePass builds the corners on the CPU, so there
// is no model matrix. The interpolated corner runs from -1 to 1 with zero at the quad's centre,
// which is the space the sprites are drawn in.
const char* const kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Shapes are computed from the corner coordinate, without a texture. Box returns a signed
// distance, negative inside. Sprite 0 is a soft disc, 1 a rounded square, 2 a four-pointed star, 3
// an exclamation mark and any other value a ring. In the star, (0.5, 0) gives 0.6 and so alpha
// 0.4, while (0.5, 0.5) goes far past 1 and vanishes. The mark returns early with straight alpha,
// whatever uAdditive says; its outline ends 0.14 beyond the shape, just reaching the quad's lower
// edge at -1. Larger shapes would be cut off.
const char* const kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
uniform int uSprite;
uniform float uAdditive;
layout(location = 0) out vec4 outColor;
float Box(vec2 p, vec2 half_, float round_) {
    vec2 d = abs(p) - half_ + round_;
    return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0) - round_;
}
void main() {
    vec2 p = vCorner;
    float r = length(p);
    float a = 0.0;
    if (uSprite == 0) {
        a = 1.0 - smoothstep(0.35, 1.0, r);
    } else if (uSprite == 1) {
        a = 1.0 - smoothstep(-0.05, 0.05, Box(p, vec2(0.8), 0.1));
    } else if (uSprite == 2) {
        float star = min(abs(p.x), abs(p.y)) * 6.0 + r * 1.2;
        a = clamp(1.0 - star, 0.0, 1.0) + (1.0 - smoothstep(0.0, 0.35, r));
    } else if (uSprite == 3) {
        float bar = Box(p - vec2(0.0, 0.25), vec2(0.16, 0.55), 0.15);
        float dot_ = length(p - vec2(0.0, -0.68)) - 0.18;
        float d = min(bar, dot_);
        float edge = 1.0 - smoothstep(-0.03, 0.03, d);
        float outline = 1.0 - smoothstep(0.08, 0.14, d);
        outColor = vec4(mix(vec3(0.28, 0.22, 0.2), vColor.rgb, edge), outline * vColor.a);
        return;
    } else {
        a = 1.0 - smoothstep(0.08, 0.16, abs(r - 0.75));
    }
    a = clamp(a, 0.0, 1.0) * vColor.a;
    vec3 c = vColor.rgb;
    outColor = uAdditive > 0.5 ? vec4(c * a, a) : vec4(c, a);
}
)";

// Colour sits at location 2, as in the mesh and particle shaders, and location 1 goes unused, so
// the line vertex array must feed its colour to slot 2. Endpoints are in world space.
const char* const kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// The colour goes out as packed, without exposure, fog or the output curve, so a debug line keeps
// its given colour under any lighting. Its alpha still drives blending.
const char* const kLineFragment = R"(
in vec4 vColor;
layout(location = 0) out vec4 outColor;
void main() {
    outColor = vColor;
}
)";

// The same oversized triangle as the sky's, drawn from three vertices without attributes. Texture
// coordinates run from 0 to 2 along it, and the part inside the screen covers exactly 0 to 1.
const char* const kPresentVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Copies the colour unchanged, because the mesh and sky shaders have already applied exposure and
// the output curve; doing it again here would wash the picture out. Alpha is forced to 1 because
// blending also alters the stored alpha: a half-transparent particle over 1 leaves 0.25 + 0.5 =
// 0.75, which could let a window's background show through.
const char* const kPresentFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
layout(location = 0) out vec4 outColor;
void main() {
    outColor = vec4(texture(uScene, vUv).rgb, 1.0);
}
)";

}  // namespace engine::render_detail
