// SPDX-License-Identifier: MIT
#include "engine/ui/UiShaders.h"

namespace engine {

// Holds the GLSL that places each shape's quad and colours its pixels. The vertex stage maps
// screen pixels to clip space, so that x = 400 in an 800-pixel viewport becomes 0, and passes the
// shape's numbers on. For boxes and arcs it turns the local position back by the shape's angle
// while the quad itself stays unturned. The fragment stage can then measure the distance in the
// shape's own axes and turn it into alpha.
const char* const kUiVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aA;
layout(location = 4) in vec4 aB;
layout(location = 5) in vec4 aC;
uniform vec2 uViewport;
out vec2 vLocal;
out vec4 vColor;
out vec4 vA;
out vec4 vB;
out vec4 vC;
void main() {
#if SHAPE == 0 || SHAPE == 3
    // Boxes and arcs are turned by aA.w: turning the corners turns every pixel between them alike.
    float c = cos(aA.w);
    float s = sin(aA.w);
    vLocal = vec2(c * aLocal.x + s * aLocal.y, -s * aLocal.x + c * aLocal.y);
#else
    vLocal = aLocal;
#endif
    vColor = aColor;
    vA = aA;
    vB = aB;
    vC = aC;
    gl_Position = vec4(aPosition / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Each branch leaves in `d` the distance to the shape's edge in pixels, negative inside. A crisp
// edge has alpha 0.5 - d, so it fades from full at d = -0.5 to nothing at 0.5. An outline lies
// inward from the box's edge: with thickness 4 it covers d from -4 to 0. For letters a sample of
// 0.5 is the outline, so 0.75 at 8 pixels per unit gives d = -2.
const char* const kUiFragmentShader = R"(
uniform sampler2D uAtlas;
in vec2 vLocal;
in vec4 vColor;
in vec4 vA;
in vec4 vB;
in vec4 vC;
out vec4 fragColor;

void main() {
    vec2 p = vLocal;
    float d;
#if SHAPE == 0
    vec2 q = abs(p) - vA.xy + vA.z;
    d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vA.z;
    if (vB.x > 0.0) d = abs(d + vB.x * 0.5) - vB.x * 0.5;
#elif SHAPE == 1
    vec2 pa = p - vA.xy;
    vec2 ba = vA.zw - vA.xy;
    float h = clamp(dot(pa, ba) / max(dot(ba, ba), 1e-6), 0.0, 1.0);
    d = length(pa - ba * h) - vB.x;
#elif SHAPE == 2
    vec2 p0 = vA.xy;
    vec2 p1 = vA.zw;
    vec2 p2 = vB.xy;
    vec2 e0 = p1 - p0;
    vec2 e1 = p2 - p1;
    vec2 e2 = p0 - p2;
    vec2 v0 = p - p0;
    vec2 v1 = p - p1;
    vec2 v2 = p - p2;
    vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
    vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
    vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
    float s = sign(e0.x * e2.y - e0.y * e2.x);
    vec2 m = min(min(vec2(dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                     vec2(dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
                     vec2(dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
    d = -sqrt(m.x) * sign(m.y) - vB.z;
#elif SHAPE == 3
    // Part of a ring: radius vA.x, half thickness vA.y, spanning +-vA.z about the (already turned) +x axis.
    vec2 q = vec2(p.x, abs(p.y));
    vec2 end = vec2(cos(vA.z), sin(vA.z));
    if (end.y * q.x - end.x * q.y > 0.0) {
        d = abs(length(q) - vA.x) - vA.y;
    } else {
        d = length(q - vA.x * end) - vA.y;
    }
#else
    d = (0.5 - texture(uAtlas, p).r) * vB.x - vB.y;
#endif
    float softness = vC.y;
    float alpha = softness > 0.0 ? 1.0 - smoothstep(-softness, softness, d) : clamp(0.5 - d, 0.0, 1.0);
#if SHAPE == 0
    if (vC.z >= 0.0) {
        // Eyelids: the opening narrows toward the sides and closes as the closure reaches 1.
        float nx = p.x / max(vA.x, 1.0);
        float opening = (1.0 - vC.z) * (1.0 - 0.45 * nx * nx) * vA.y;
        alpha *= clamp(abs(p.y) - opening + 0.5, 0.0, 1.0);
    }
#endif
    if (alpha <= 0.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * alpha);
}
)";

}  // namespace engine
