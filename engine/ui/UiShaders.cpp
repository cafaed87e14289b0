// SPDX-License-Identifier: MIT
#include "engine/ui/UiShaders.h"

namespace engine {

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
    vLocal = aLocal;
    vColor = aColor;
    vA = aA;
    vB = aB;
    vC = aC;
    gl_Position = vec4(aPosition / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kUiFragmentShader = R"(
uniform sampler2D uAtlas;
in vec2 vLocal;
in vec4 vColor;
in vec4 vA;
in vec4 vB;
in vec4 vC;
out vec4 fragColor;

float RoundBox(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float Segment(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a;
    vec2 ba = b - a;
    float h = clamp(dot(pa, ba) / max(dot(ba, ba), 1e-6), 0.0, 1.0);
    return length(pa - ba * h);
}
float Triangle(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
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
    vec2 d = min(min(vec2(dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                     vec2(dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
                     vec2(dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -sqrt(d.x) * sign(d.y);
}
vec2 Turn(vec2 p, float radians) {
    float c = cos(radians);
    float s = sin(radians);
    return vec2(c * p.x + s * p.y, -s * p.x + c * p.y);
}
float Arc(vec2 p, float radius, float halfThickness, float halfAperture, float direction) {
    vec2 q = Turn(p, direction);
    q.y = abs(q.y);
    if (atan(q.y, q.x) < halfAperture) return abs(length(q) - radius) - halfThickness;
    return length(q - radius * vec2(cos(halfAperture), sin(halfAperture))) - halfThickness;
}

void main() {
    int shape = int(vC.x + 0.5);
    float softness = vC.y;
    float d;
    vec2 p = vLocal;
    if (shape == 0) {
        p = Turn(vLocal, vA.w);
        d = RoundBox(p, vA.xy, vA.z);
        if (vB.x > 0.0) d = abs(d + vB.x * 0.5) - vB.x * 0.5;
    } else if (shape == 1) {
        d = Segment(p, vA.xy, vA.zw) - vB.x;
    } else if (shape == 2) {
        d = Triangle(p, vA.xy, vA.zw, vB.xy) - vB.z;
    } else if (shape == 3) {
        d = Arc(p, vA.x, vA.y, vA.z, vA.w);
    } else {
        d = (0.5 - texture(uAtlas, vLocal).r) * vB.x - vB.y;
    }
    float alpha = softness > 0.0 ? 1.0 - smoothstep(-softness, softness, d) : clamp(0.5 - d, 0.0, 1.0);
    if (vC.z >= 0.0 && shape == 0) {
        // Eyelids: the opening narrows toward the sides and closes as the closure reaches 1.
        float nx = p.x / max(vA.x, 1.0);
        float opening = (1.0 - vC.z) * (1.0 - 0.45 * nx * nx) * vA.y;
        alpha *= clamp(abs(p.y) - opening + 0.5, 0.0, 1.0);
    }
    if (alpha <= 0.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * alpha);
}
)";

}  // namespace engine
