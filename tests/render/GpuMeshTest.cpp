// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/render/Primitives.h"
#include "engine/render/detail/GpuMesh.h"

using engine::render_detail::GpuVertex;

namespace {

std::vector<GpuVertex> Corners(const engine::PrimitiveDesc& desc) {
    std::string error;
    engine::Mesh mesh = engine::BuildPrimitive(desc, error);
    EXPECT_TRUE(error.empty()) << error;
    std::vector<GpuVertex> corners;
    engine::render_detail::AppendVertices(mesh, engine::Mat4(1.0f), corners);
    return corners;
}

engine::PrimitiveDesc Shape(engine::PrimitiveShape shape) {
    engine::PrimitiveDesc desc;
    desc.shape = shape;
    return desc;
}

bool Same(const GpuVertex& a, const GpuVertex& b) {
    return std::memcmp(&a, &b, sizeof(GpuVertex)) == 0;
}

}  // namespace

// The indexed mesh draws exactly the corners of the triangle list, in order, and keeps a corner once only
// when everything the GPU reads of it is the same.
TEST(WeldedMesh, IndicesDrawEveryCornerAsGivenAndOnlyTrueTwinsShareAVertex) {
    const engine::PrimitiveDesc box = Shape(engine::PrimitiveShape::Box);
    const engine::PrimitiveDesc sphere = Shape(engine::PrimitiveShape::Sphere);
    const engine::PrimitiveDesc capsule = Shape(engine::PrimitiveShape::Capsule);
    struct Case {
        const char* name;
        engine::PrimitiveDesc desc;
        bool flatSides;  // its faces are quads, so their triangles share corners
    };
    // The round shapes are shaded flat, face by face: their corners differ in normal and stay apart.
    const Case cases[] = {{"box", box, true}, {"sphere", sphere, false}, {"capsule", capsule, false}};
    for (const Case& c : cases) {
        const std::vector<GpuVertex> corners = Corners(c.desc);
        ASSERT_FALSE(corners.empty()) << c.name;
        std::vector<GpuVertex> unique;
        std::vector<std::uint32_t> indices;
        engine::render_detail::WeldVertices(corners, unique, indices);
        ASSERT_EQ(indices.size(), corners.size()) << c.name;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            ASSERT_LT(indices[i], unique.size()) << c.name;
            EXPECT_TRUE(Same(unique[indices[i]], corners[i])) << c.name << " corner " << i;
        }
        for (std::size_t i = 0; i < unique.size(); ++i) {
            for (std::size_t j = i + 1; j < unique.size(); ++j) {
                EXPECT_FALSE(Same(unique[i], unique[j])) << c.name << ": vertices " << i << " and " << j;
            }
        }
        // A flat quad's two triangles share two of their six corners: at least a quarter of them go.
        if (c.flatSides) {
            EXPECT_LE(4 * unique.size(), 3 * corners.size())
                << c.name << ": " << unique.size() << " of " << corners.size();
        }
    }
}

TEST(WeldedMesh, CornersThatDifferInNormalOrColourStayApart) {
    GpuVertex a{};
    a.position = {1.0f, 2.0f, 3.0f};
    a.normal = {0.0f, 1.0f, 0.0f};
    GpuVertex otherNormal = a;
    otherNormal.normal = {1.0f, 0.0f, 0.0f};
    GpuVertex otherColour = a;
    otherColour.color[3] = 128;
    const std::vector<GpuVertex> corners = {a, otherNormal, otherColour, otherColour, otherNormal, a};
    std::vector<GpuVertex> unique;
    std::vector<std::uint32_t> indices;
    engine::render_detail::WeldVertices(corners, unique, indices);
    EXPECT_EQ(unique.size(), 3u);
    EXPECT_EQ(indices, (std::vector<std::uint32_t>{0, 1, 2, 2, 1, 0}));
}

// Only a closed solid may leave out its faces turned from the sun in the shadow map: an open mesh (a flap, a
// box with a side missing) or one with a face turned the wrong way must draw every face.
TEST(WeldedMesh, OnlyASolidWithEveryFaceTurnedOutIsClosed) {
    const engine::PrimitiveDesc box = Shape(engine::PrimitiveShape::Box);
    const engine::PrimitiveDesc sphere = Shape(engine::PrimitiveShape::Sphere);
    const engine::PrimitiveDesc capsule = Shape(engine::PrimitiveShape::Capsule);
    struct Case {
        const char* name;
        std::vector<GpuVertex> corners;
        bool closed;
    };
    std::vector<GpuVertex> open = Corners(box);
    open.resize(open.size() - 6);  // one side gone
    std::vector<GpuVertex> flipped = Corners(box);
    std::swap(flipped[1], flipped[2]);  // one triangle turned inward
    std::vector<GpuVertex> quad = Corners(box);
    quad.resize(6);  // a single side: a flap
    const Case cases[] = {
        {"box", Corners(box), true},
        {"sphere", Corners(sphere), true},
        {"capsule", Corners(capsule), true},
        {"box without a side", open, false},
        {"box with a face turned in", flipped, false},
        {"flap", quad, false},
    };
    for (const Case& c : cases) {
        std::vector<GpuVertex> unique;
        std::vector<std::uint32_t> indices;
        engine::render_detail::WeldVertices(c.corners, unique, indices);
        bool closed = !c.closed;
        const std::vector<std::uint32_t> welded =
            engine::render_detail::WeldPositions(unique, indices, closed);
        EXPECT_EQ(closed, c.closed) << c.name;
        ASSERT_EQ(welded.size(), c.corners.size()) << c.name;
        for (std::size_t i = 0; i < welded.size(); ++i) {
            // Within a tenth of a millimetre of where it was.
            const engine::Vec3 at = unique[welded[i]].position;
            EXPECT_LE(glm::length(at - c.corners[i].position), 2e-4f) << c.name << " corner " << i;
        }
    }
}
