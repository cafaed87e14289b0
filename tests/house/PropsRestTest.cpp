// SPDX-License-Identifier: MIT
// Every prop of the house stands on what holds it: the lowest point of what is drawn of it meets the surface
// drawn under it, neither hovering over it nor sunk into it. The check works on the drawn triangles, so a
// shelf inside a cabinet holds what stands on it as the player sees it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "tests/house/HouseScene.h"

using engine::Vec3;
using house_tests::HouseScene;

namespace {
constexpr float kTolerance = 0.01f;  // units a prop may hover over or sink into its support
constexpr float kProbeLift = 0.02f;  // the probe starts this far above the prop's lowest point

struct Triangle {
    Vec3 a, b, c;
};

// The world triangles drawn for `node` and everything under it.
void Collect(const engine::Node& node, std::vector<Triangle>& out) {
    for (const engine::MeshRenderer* renderer : node.GetComponentsInChildren<engine::MeshRenderer>()) {
        if (!renderer->model) continue;
        const engine::Mat4& toWorld = renderer->GetTransform().LocalToWorld();
        for (std::size_t s = 0; s < renderer->model->submeshes.size(); ++s) {
            const std::vector<Vec3>& p = renderer->MorphedMesh(static_cast<int>(s)).positions;
            for (std::size_t i = 0; i + 2 < p.size(); i += 3) {
                auto world = [&](Vec3 v) { return Vec3(toWorld * engine::Vec4(v, 1.0f)); };
                out.push_back({world(p[i]), world(p[i + 1]), world(p[i + 2])});
            }
        }
    }
}

// The height of the first triangle straight down from `from` (either face), if any.
std::optional<float> HitBelow(Vec3 from, const std::vector<Triangle>& triangles) {
    std::optional<float> best;
    for (const Triangle& t : triangles) {
        // Where the vertical line through `from` crosses the triangle, in barycentric terms on the xz plane.
        const float d = (t.b.x - t.a.x) * (t.c.z - t.a.z) - (t.c.x - t.a.x) * (t.b.z - t.a.z);
        if (std::fabs(d) < 1e-9f) continue;  // an upright face: no top to stand on
        const float u = ((from.x - t.a.x) * (t.c.z - t.a.z) - (t.c.x - t.a.x) * (from.z - t.a.z)) / d;
        const float v = ((t.b.x - t.a.x) * (from.z - t.a.z) - (from.x - t.a.x) * (t.b.z - t.a.z)) / d;
        if (u < 0.0f || v < 0.0f || u + v > 1.0f) continue;
        const float y = t.a.y + u * (t.b.y - t.a.y) + v * (t.c.y - t.a.y);
        if (y > from.y) continue;
        if (!best || y > *best) best = y;
    }
    return best;
}

struct Prop {
    std::string path;
    std::vector<Triangle> triangles;
    Vec3 low{0.0f};  // the middle of its footprint at the height of its lowest point
};

Prop Measure(const engine::Node& node) {
    Prop prop{node.Path(), {}, Vec3{0.0f}};
    Collect(node, prop.triangles);
    Vec3 lo{std::numeric_limits<float>::max()};
    Vec3 hi{std::numeric_limits<float>::lowest()};
    for (const Triangle& t : prop.triangles) {
        for (Vec3 v : {t.a, t.b, t.c}) lo = glm::min(lo, v), hi = glm::max(hi, v);
    }
    prop.low = {(lo.x + hi.x) * 0.5f, lo.y, (lo.z + hi.z) * 0.5f};
    return prop;
}

// The props of the rooms: each room's direct children that draw something. Hung on a wall or from the
// ceiling, a few are held from above or behind and are left out.
const std::set<std::string> kHung = {
    "WallCabinet",  "PendantLamp", "KitchenClock", "KitchenPicture", "Chandelier", "CouchPicture", "Portrait",
    "NorthPicture", "Sausages",    "LivingClock",  "BedroomPicture", "WallShelf",  "CoatRack",     "HookRail",
};

// How far `prop` hovers over (positive) or is sunk into (negative) the surface drawn under it, among
// `others`; nothing under it at all is the largest hover.
float Gap(const Prop& prop, const std::vector<Triangle>& others) {
    const Vec3 probe = prop.low + Vec3{0.0f, kProbeLift, 0.0f};
    const std::optional<float> surface = HitBelow(probe, others);
    return surface ? prop.low.y - *surface : std::numeric_limits<float>::max();
}

void ExpectEveryPropRests(HouseScene& scene, const char* name) {
    ASSERT_TRUE(scene.loaded) << name;
    std::vector<Prop> props;
    engine::Node* house = scene.Find("/House");
    ASSERT_NE(house, nullptr);
    std::vector<Prop> pieces;  // everything drawn: the structure and the props
    for (engine::Node* part : house->Children()) {
        const bool room =
            part->Name() == "Kitchen" || part->Name() == "LivingRoom" || part->Name() == "Bedroom";
        if (!room) {
            pieces.push_back(Measure(*part));
            continue;
        }
        for (engine::Node* child : part->Children()) {
            Prop prop = Measure(*child);
            if (prop.triangles.empty()) continue;
            if (kHung.count(child->Name()) == 0) props.push_back(prop);
            pieces.push_back(std::move(prop));
        }
    }
    ASSERT_GT(props.size(), 20u) << "the rooms' props are found";
    for (const Prop& prop : props) {
        std::vector<Triangle> others;
        for (const Prop& piece : pieces) {
            if (piece.path != prop.path)
                others.insert(others.end(), piece.triangles.begin(), piece.triangles.end());
        }
        const float gap = Gap(prop, others);
        EXPECT_LE(std::fabs(gap), kTolerance)
            << name << ": " << prop.path << (gap > 0.0f ? " hovers " : " is sunk ") << std::fabs(gap)
            << " units " << (gap > 0.0f ? "over" : "into") << " what holds it (lowest point at " << prop.low.x
            << ", " << prop.low.y << ", " << prop.low.z << ")";
    }
}
}  // namespace

TEST(PropsRest, EveryPropInBothPlayScenesStandsOnWhatHoldsIt) {
    for (const char* name : {"SandboxScene", "StoryScene"}) {
        HouseScene scene(name);
        ExpectEveryPropRests(scene, name);
    }
}

TEST(PropsRest, TheCheckFindsAPropLiftedOffItsShelfOrPushedIntoIt) {
    // The kitchen's kettle on the counter, moved: 3 cm up hovers, 3 cm down sinks, 5 mm either way rests.
    struct Case {
        float lift;
        bool rests;
    };
    for (const Case c : {Case{0.03f, false}, Case{-0.03f, false}, Case{0.005f, true}, Case{-0.005f, true}}) {
        HouseScene scene("SandboxScene");
        ASSERT_TRUE(scene.loaded);
        engine::Node* kettle = scene.Find("/House/Kitchen/Kettle");
        engine::Node* counter = scene.Find("/House/Kitchen/CounterLong");
        ASSERT_NE(kettle, nullptr);
        ASSERT_NE(counter, nullptr);
        engine::Transform& t = kettle->GetTransform();
        t.SetPosition(t.Position() + Vec3{0.0f, c.lift, 0.0f});
        std::vector<Triangle> under;
        Collect(*counter, under);
        const float gap = Gap(Measure(*kettle), under);
        EXPECT_EQ(std::fabs(gap) <= kTolerance, c.rests) << "lifted " << c.lift << ": gap " << gap;
    }
}
