// SPDX-License-Identifier: MIT
#include "engine/physics/DebugDraw.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/WorldState.h"

namespace engine {

namespace {

// Bullet's own debug drawing, turned into the renderer's plain list.
class ListDrawer final : public btIDebugDraw {
public:
    // Wireframes are always asked for, contact points only when `contacts` adds their bit; Bullet
    // reads this mode to decide what to send.
    ListDrawer(DebugDrawList& out, bool contacts) : _out(out), _mode(DBG_DrawWireframe | (contacts ? DBG_DrawContactPoints : 0)) {
        DefaultColors colors;
        // Bodies are coloured by activation state: green when active, blue when asleep, cyan when
        // about to sleep, orange when never allowed to sleep, grey when simulation is disabled.
        colors.m_activeObject = btVector3(0.3f, 1.0f, 0.3f);
        colors.m_deactivatedObject = btVector3(0.3f, 0.6f, 1.0f);
        colors.m_wantsDeactivationObject = btVector3(0.3f, 1.0f, 1.0f);
        colors.m_disabledDeactivationObject = btVector3(1.0f, 0.6f, 0.2f);
        colors.m_disabledSimulationObject = btVector3(0.8f, 0.8f, 0.8f);
        colors.m_contactPoint = btVector3(1.0f, 0.2f, 0.2f);
        setDefaultColors(colors);
    }

    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
        _out.AddLine(detail::FromBt(from), detail::FromBt(to), Color(color.x(), color.y(), color.z(), 1.0f));
    }
    void drawContactPoint(const btVector3& point, const btVector3& normal, btScalar /*distance*/, int /*lifeTime*/,
                          const btVector3& color) override {
        // The contact shows as a segment 0.1 long along its normal: from (0, 1, 0) with an upward
        // normal it ends at (0, 1.1, 0).
        drawLine(point, point + normal * 0.1f, color);
    }
    // Bullet declares this and the text call pure virtual, so they need bodies; warnings and
    // labels are dropped because the list holds only geometry.
    void reportErrorWarning(const char* /*warning*/) override {}
    void draw3dText(const btVector3& /*location*/, const char* /*text*/) override {}
    void setDebugMode(int mode) override { _mode = mode; }
    int getDebugMode() const override { return _mode; }
    DefaultColors getDefaultColors() const override { return _colors; }
    void setDefaultColors(const DefaultColors& colors) override { _colors = colors; }

private:
    DebugDrawList& _out;
    int _mode;
    DefaultColors _colors;
};

}  // namespace

// Lines are appended to `out` without clearing it, so several sources can share one list and the
// caller decides when to empty it.
void PhysicsWorld::DebugDraw(DebugDrawList& out, bool contacts) {
    Refresh();
    ListDrawer drawer(out, contacts);
    _state->world.setDebugDrawer(&drawer);
    _state->world.debugDrawWorld();
    // The drawer lives on this function's stack, so the world must let go of its pointer before
    // returning.
    _state->world.setDebugDrawer(nullptr);
}

}  // namespace engine
