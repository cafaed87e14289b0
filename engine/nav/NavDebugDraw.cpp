// SPDX-License-Identifier: MIT
#include <DebugDraw.h>
#include <DetourDebugDraw.h>

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/nav/detail/NavState.h"
#include "engine/physics/DebugDraw.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// Recast's debug drawing (points, lines, triangles, quads with packed colours) into the renderer's plain list.
class ListDraw final : public duDebugDraw {
public:
    explicit ListDraw(DebugDrawList& out) : _out(out) {}

    // Depth and texture states have no counterpart in a plain list, so they are dropped.
    void depthMask(bool /*state*/) override {}
    void texture(bool /*state*/) override {}
    void begin(duDebugDrawPrimitives prim, float /*size*/) override {
        _prim = prim;
        _count = 0;
    }
    void vertex(const float* pos, unsigned int color) override { vertex(pos[0], pos[1], pos[2], color); }
    // Gathers vertices until the current primitive is full, emits it and starts over. The other
    // overloads all end up here.
    void vertex(const float x, const float y, const float z, unsigned int color) override {
        _points[_count] = Vec3{x, y, z};
        _colors[_count] = color;
        ++_count;
        // Anything but lines, triangles and quads counts as full after one vertex and emits
        // nothing, so points are left out. As a quad needs four, _count never runs past the
        // arrays.
        const int needed = _prim == DU_DRAW_LINES ? 2 : _prim == DU_DRAW_TRIS ? 3 : _prim == DU_DRAW_QUADS ? 4 : 1;
        if (_count < needed) return;
        // The first vertex's colour serves for the whole primitive.
        const Color c = Unpack(_colors[0]);
        if (_prim == DU_DRAW_LINES) _out.AddLine(_points[0], _points[1], c);
        if (_prim == DU_DRAW_TRIS) _out.AddTriangle(_points[0], _points[1], _points[2], c);
        if (_prim == DU_DRAW_QUADS) {
            // The quad is split along the diagonal from corner 0 to corner 2.
            _out.AddTriangle(_points[0], _points[1], _points[2], c);
            _out.AddTriangle(_points[0], _points[2], _points[3], c);
        }
        _count = 0;
    }
    void vertex(const float* pos, unsigned int color, const float* /*uv*/) override { vertex(pos, color); }
    void vertex(const float x, const float y, const float z, unsigned int color, const float /*u*/,
                const float /*v*/) override {
        vertex(x, y, z, color);
    }
    // Vertices of an unfinished primitive are dropped.
    void end() override { _count = 0; }

private:
    // Red is in the lowest byte and alpha in the highest: 0xff0000ff gives red 1, green 0, blue 0,
    // alpha 1.
    static Color Unpack(unsigned int c) {
        return Color{static_cast<float>(c & 0xff) / 255.0f, static_cast<float>((c >> 8) & 0xff) / 255.0f,
                     static_cast<float>((c >> 16) & 0xff) / 255.0f, static_cast<float>((c >> 24) & 0xff) / 255.0f};
    }

    DebugDrawList& _out;
    duDebugDrawPrimitives _prim = DU_DRAW_LINES;
    Vec3 _points[4];
    unsigned int _colors[4] = {};
    int _count = 0;
};

}  // namespace

void NavMeshSystem::DebugDraw(DebugDrawList& out) const {
    if (!IsBuilt()) return;
    ListDraw draw(out);
    // The flag adds off-mesh connections to what is drawn.
    duDebugDrawNavMesh(&draw, *_state->mesh, DU_DRAWNAVMESH_OFFMESHCONS);
    // Each moving agent's way ahead, from where it stands through its next corners.
    const Color pathColor{1.0f, 0.8f, 0.1f, 1.0f};
    for (const NavAgent* agent : _agents) {
        // Agents outside the crowd have no state to look up by index.
        if (agent->_crowdIndex < 0) continue;
        const dtCrowdAgent* state = _state->crowd->getAgent(agent->_crowdIndex);
        Vec3 previous{state->npos[0], state->npos[1], state->npos[2]};
        for (int i = 0; i < state->ncorners; ++i) {
            const Vec3 corner{state->cornerVerts[i * 3], state->cornerVerts[i * 3 + 1], state->cornerVerts[i * 3 + 2]};
            // Each corner is the start of the next piece, so three corners give three joined
            // lines. Without corners nothing is drawn.
            out.AddLine(previous, corner, pathColor);
            previous = corner;
        }
    }
}

}  // namespace engine
