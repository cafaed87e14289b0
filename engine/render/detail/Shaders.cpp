// SPDX-License-Identifier: MIT
#include "engine/render/detail/Shaders.h"

namespace engine::render_detail {

const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uLightViewProj;
uniform float uShadowNormalOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec3 vShadow;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 normal = normalize(uNormalMatrix * aNormal);
    vWorld = world.xyz;
    vNormal = normal;
    vColor = vec4(pow(aColor.rgb, vec3(2.2)), aColor.a);
    // Pushing the lookup out along the normal keeps lit faces free of shadow acne.
    vec4 shadow = uLightViewProj * vec4(world.xyz + normal * uShadowNormalOffset, 1.0);
    vShadow = shadow.xyz * 0.5 + 0.5;
    gl_Position = uViewProj * world;
}
)";

const char* const kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec3 vShadow;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uGloss;
uniform float uUnlit;
uniform float uReceiveShadows;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform lowp sampler2DShadow uShadowMap;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uPointPosition[2];
uniform vec3 uPointColor[2];
uniform float uPointRange[2];
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform float uExposure;
layout(location = 0) out vec4 outColor;

float SunShadow() {
    if (vShadow.x <= 0.0 || vShadow.x >= 1.0 || vShadow.y <= 0.0 || vShadow.y >= 1.0 || vShadow.z >= 1.0) return 1.0;
    // Four filtered taps: each compares a 2x2 block, so the edge fades over about three texels.
    float s = 0.0;
    s += texture(uShadowMap, vec3(vShadow.xy + vec2(-0.75, -0.75) * uShadowTexel, vShadow.z));
    s += texture(uShadowMap, vec3(vShadow.xy + vec2(0.75, -0.75) * uShadowTexel, vShadow.z));
    s += texture(uShadowMap, vec3(vShadow.xy + vec2(-0.75, 0.75) * uShadowTexel, vShadow.z));
    s += texture(uShadowMap, vec3(vShadow.xy + vec2(0.75, 0.75) * uShadowTexel, vShadow.z));
    return s * 0.25;
}

vec3 Finish(vec3 linear) {
    vec3 c = linear * uExposure;
    // A gentle shoulder keeps bright lamps from clipping to flat white.
    c = c / (1.0 + 0.18 * c);
    return pow(clamp(c, 0.0, 1.0), vec3(1.0 / 2.2));
}

void main() {
    vec4 albedo = vColor * vec4(pow(uColor.rgb, vec3(2.2)), uColor.a);
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 color;
    if (uUnlit > 0.5) {
        color = albedo.rgb + uEmission;
    } else {
        vec3 toSun = -uSunDirection;
        float facing = dot(n, toSun);
        // Light wraps a little past the terminator: the soft, toy-like look.
        float diffuse = clamp((facing + 0.25) / 1.25, 0.0, 1.0);
        float shadow = 1.0;
        if (uReceiveShadows > 0.5 && facing > -0.25) shadow = SunShadow();
        float sun = diffuse * mix(1.0, shadow, uShadowStrength);
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        vec3 light = ambient + uSunColor * sun;
        for (int i = 0; i < 2; ++i) {
            vec3 d = uPointPosition[i] - vWorld;
            float dist = length(d);
            float fall = clamp(1.0 - dist / max(uPointRange[i], 0.001), 0.0, 1.0);
            light += uPointColor[i] * fall * fall * clamp((dot(n, d / max(dist, 0.0001)) + 0.3) / 1.3, 0.0, 1.0);
        }
        color = albedo.rgb * light + uEmission;
        if (uGloss > 0.0) {
            vec3 h = normalize(toSun + normalize(uCameraPosition - vWorld));
            color += uSunColor * shadow * uGloss * pow(max(dot(n, h), 0.0), 8.0 + 56.0 * uGloss) * 0.5;
        }
    }
    float fog = clamp((distance(vWorld, uCameraPosition) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    color = mix(color, uFogColor, fog);
    outColor = vec4(Finish(color), albedo.a);
}
)";

const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightViewProj;
uniform mat4 uModel;
void main() {
    gl_Position = uLightViewProj * uModel * vec4(aPosition, 1.0);
}
)";

const char* const kDepthFragment = R"(
layout(location = 0) out vec4 outColor;
void main() {
    outColor = vec4(1.0);
}
)";

const char* const kSkyVertex = R"(
out vec2 vClip;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vClip = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec2 vClip;
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPosition;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uGround;
uniform float uExposure;
layout(location = 0) out vec4 outColor;
void main() {
    vec4 far = uInverseViewProj * vec4(vClip, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
    float up = dir.y;
    vec3 sky = mix(uSkyHorizon, uSkyTop, smoothstep(0.0, 0.65, up));
    vec3 c = up >= 0.0 ? sky : mix(uSkyHorizon, uGround, smoothstep(0.0, 0.3, -up));
    c *= uExposure;
    c = c / (1.0 + 0.18 * c);
    outColor = vec4(pow(clamp(c, 0.0, 1.0), vec3(1.0 / 2.2)), 1.0);
}
)";

const char* const kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner;
    vColor = vec4(pow(aColor.rgb, vec3(2.2)), aColor.a);
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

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
        outColor = vec4(mix(vec3(0.08, 0.05, 0.04), vColor.rgb, edge), outline * vColor.a);
        outColor.rgb = pow(outColor.rgb, vec3(1.0 / 2.2));
        return;
    } else {
        a = 1.0 - smoothstep(0.08, 0.16, abs(r - 0.75));
    }
    a = clamp(a, 0.0, 1.0) * vColor.a;
    vec3 c = pow(vColor.rgb, vec3(1.0 / 2.2));
    outColor = uAdditive > 0.5 ? vec4(c * a, a) : vec4(c, a);
}
)";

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

const char* const kLineFragment = R"(
in vec4 vColor;
layout(location = 0) out vec4 outColor;
void main() {
    outColor = vColor;
}
)";

}  // namespace engine::render_detail
