// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Register.h"
#include "engine/core/Paths.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/Primitives.h"
#include "tests/support/FaceModel.h"
#include "tests/support/SceneFixture.h"

using engine::PrimitiveShape;
using engine::Vec3;

namespace {
// The signed volume enclosed by the faces: positive exactly when every face is turned outwards and the
// surface is closed.
float EnclosedVolume(const engine::Mesh& mesh) {
    // Sums the signed volumes of the tetrahedra between the origin and each triangle, a · (b × c)
    // / 6. The corners (1,0,0), (0,1,0), (0,0,1) give 1/6, and swapping two of them gives -1/6. On
    // a closed surface the parts outside the shape cancel, so the origin may lie anywhere.
    float volume = 0.0f;
    // Every three positions are one triangle; an empty mesh gives 0.
    for (std::size_t i = 0; i + 2 < mesh.positions.size(); i += 3) {
        volume +=
            glm::dot(mesh.positions[i], glm::cross(mesh.positions[i + 1], mesh.positions[i + 2])) / 6.0f;
    }
    return volume;
}

// The exact volume of a box with edges rounded to `r`.
float RoundedBoxVolume(Vec3 size, float r) {
    // The box shrunk by r on each side, plus a slab of thickness r on each of its six faces,
    // twelve quarter cylinders that make one whole cylinder for each axis, and eight corners that
    // make one sphere. For 1 x 2 x 0.5 and r = 0.1: 0.432 + 0.444 + 0.091 + 0.004, about 0.971. No
    // side may be shorter than 2r.
    const Vec3 in = size - Vec3(2.0f * r);
    return in.x * in.y * in.z + 2.0f * r * (in.x * in.y + in.y * in.z + in.x * in.z) +
           engine::kPi * r * r * (in.x + in.y + in.z) + 4.0f / 3.0f * engine::kPi * r * r * r;
}

engine::AssetSource Source(std::string text) {
    engine::AssetSource source;
    source.name = "models/test";
    source.file = "content/models/test.json";
    source.text = std::move(text);
    return source;
}
}  // namespace

TEST(Primitives, EveryShapeIsClosedFacesOutwardsAndHasAboutItsVolume) {
    app::RegisterAllComponents();
    struct Case {
        const char* name;
        engine::PrimitiveDesc desc;
        float volume;
        float tolerance;  // low-poly shapes fall short of the smooth volume
    };
    engine::PrimitiveDesc box;
    box.size = {1.0f, 2.0f, 0.5f};
    engine::PrimitiveDesc rounded = box;
    rounded.shape = PrimitiveShape::RoundedBox;
    rounded.radius = 0.1f;
    rounded.segments = 3;
    engine::PrimitiveDesc cylinder;
    cylinder.shape = PrimitiveShape::Cylinder;
    cylinder.radius = 0.5f;
    cylinder.height = 2.0f;
    // A regular polygon of 32 sides inside a circle covers about 99.4% of it, well within the 2%
    // allowed below.
    cylinder.segments = 32;
    // Takes the cylinder's radius, height and segments; with a top radius of 0 the volume is a
    // third of the cylinder's.
    engine::PrimitiveDesc cone = cylinder;
    cone.shape = PrimitiveShape::Cone;
    cone.topRadius = 0.0f;
    engine::PrimitiveDesc sphere;
    sphere.shape = PrimitiveShape::Sphere;
    sphere.radius = 1.0f;
    sphere.segments = 32;
    sphere.rings = 16;
    engine::PrimitiveDesc capsule = sphere;
    capsule.shape = PrimitiveShape::Capsule;
    capsule.radius = 0.5f;
    // The height includes both round ends: 2 less two radii of 0.5 leaves a straight part of 1,
    // which is why the expected volume is a cylinder of height 1 plus one whole sphere.
    capsule.height = 2.0f;
    capsule.rings = 8;
    engine::PrimitiveDesc extrusion;
    extrusion.shape = PrimitiveShape::Extrusion;
    // An L (concave), clockwise: the builder turns it around.
    extrusion.outline = {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}};
    // The L covers 2 x 2 less a 1 x 1 corner, an area of 3, so at this depth the volume is 1.5.
    extrusion.depth = 0.5f;
    const float pi = engine::kPi;
    const Case cases[] = {
        {"box", box, 1.0f, 1e-4f},
        {"rounded box", rounded, RoundedBoxVolume({1.0f, 2.0f, 0.5f}, 0.1f), 0.01f},
        {"cylinder", cylinder, pi * 0.25f * 2.0f, 0.02f},
        {"cone", cone, pi * 0.25f * 2.0f / 3.0f, 0.02f},
        {"sphere", sphere, 4.0f / 3.0f * pi, 0.05f},
        {"capsule", capsule, pi * 0.25f * 1.0f + 4.0f / 3.0f * pi * 0.125f, 0.05f},
        {"extrusion", extrusion, 3.0f * 0.5f, 1e-4f},
    };
    for (const Case& c : cases) {
        std::string error;
        const engine::Mesh mesh = engine::BuildPrimitive(c.desc, error);
        ASSERT_TRUE(error.empty()) << c.name << ": " << error;
        ASSERT_FALSE(mesh.IsEmpty()) << c.name;
        const float volume = EnclosedVolume(mesh);
        // Checked apart from the size, so that a shape built inside out is reported as that and
        // not just as a wrong volume.
        EXPECT_GT(volume, 0.0f) << c.name << " has faces turned inwards";
        // The tolerance is a share of the expected volume, with a small fixed amount added for
        // rounding.
        EXPECT_NEAR(volume, c.volume, c.volume * c.tolerance + 1e-5f) << c.name;
    }
}

TEST(Primitives, ACrossingOutlineIsRefused) {
    app::RegisterAllComponents();
    engine::PrimitiveDesc bow;
    bow.shape = PrimitiveShape::Extrusion;
    // The edge from (0,0) to (1,1) and the one from (1,0) to (0,1) cross at (0.5, 0.5).
    bow.outline = {{0, 0}, {1, 1}, {1, 0}, {0, 1}};
    std::string error;
    // A refused shape comes back as an empty mesh, with the reason in the error.
    EXPECT_TRUE(engine::BuildPrimitive(bow, error).IsEmpty());
    EXPECT_NE(error.find("simple polygon"), std::string::npos) << error;
}

TEST(Model, LoadsPartsPlacedAndColouredAndGroupedByMaterial) {
    app::RegisterAllComponents();
    std::string error;
    const auto model = engine::LoadModel(Source(R"({"parts": [
        {"shape": "box", "size": [1, 1, 1], "position": [0, 0.5, 0], "color": "#ff0000"},
        {"shape": "box", "size": [1, 1, 1], "position": [3, 0.5, 0], "rotation": [0, 45, 0], "scale": [2, 1, 1]},
        {"shape": "sphere", "radius": 0.5, "material": "materials/glass"}]})"),
                                         error);
    ASSERT_TRUE(model) << error;
    // The two boxes name no material and share one submesh; the glass sphere gets the second.
    ASSERT_EQ(model->submeshes.size(), 2u);
    EXPECT_TRUE(model->submeshes[1].material->transparent);
    const engine::Mesh& opaque = model->submeshes[0].mesh;
    // Two boxes of six faces with two triangles each.
    EXPECT_EQ(opaque.TriangleCount(), 24);
    // The part's colour is stored on its vertices, which is how boxes of different colours can
    // share a submesh.
    EXPECT_EQ(opaque.colors.front(), engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    // The lowest point belongs to the sphere, of radius 0.5 around the origin, and the highest to
    // the boxes, which stand from 0 to 1. The model's bounds therefore have to cover both
    // submeshes.
    EXPECT_NEAR(model->boundsMin.y, -0.5f, 1e-5f);
    EXPECT_NEAR(model->boundsMax.y, 1.0f, 1e-5f);
    // The second box is stretched along its own x, then turned 45 degrees: its far corner reaches 3 + 1.5 /
    // sqrt(2).
    EXPECT_NEAR(model->boundsMax.x, 3.0f + (1.0f + 0.5f) * std::sqrt(0.5f), 1e-4f);
}

TEST(Model, BadContentNamesTheFileThePlaceAndWhatWasExpected) {
    app::RegisterAllComponents();
    struct Case {
        const char* text;
        const char* place;
        const char* expected;
    };
    // Places count parts from 0. The last case is about a blend shape that moves a part "b" where
    // the model has only "a"; for it just the file name and the reason are checked.
    const Case cases[] = {
        {R"({"parts": [{"shape": "pyramid"}]})", "test.json:/parts/0/shape:", "expected one of \"box\""},
        {R"({"parts": [{"shape": "box", "size": [1, 1]}]})", "test.json:/parts/0/size:", "[x, y, z]"},
        {R"({"parts": [{"shape": "sphere", "segments": 500}]})",
         "test.json:/parts/0/segments:", "from 1 to 64"},
        {R"({"parts": [{"shape": "box", "material": "materials/nothing_here"}]})",
         "test.json:/parts/0/material:", "material"},
        {R"({"parts": [{"shape": "extrusion"}]})", "test.json:/parts/0/outline:", "found nothing"},
        {R"({"parts": []})", "test.json:/parts:", "one or more parts"},
        {R"({"parts": [{"shape": "box", "name": "a"}], "blendShapes": [{"name": "X", "parts": {"b": {}}}]})",
         "test.json:", "does not have"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(engine::LoadModel(Source(c.text), error)) << c.text;
        EXPECT_NE(error.find(c.place), std::string::npos) << c.text << "\n" << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << "\n" << error;
    }
}

TEST(Model, EveryModelInContentLoads) {
    app::RegisterAllComponents();
    const auto folder = engine::Paths::ContentDir() / "models";
    int count = 0;
    // Looks only at the folder itself, not at folders inside it.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        std::string error;
        // An asset's name is its path without the extension: a file chair.json here would be
        // models/chair.
        const std::string name = "models/" + entry.path().stem().string();
        EXPECT_TRUE(engine::Assets::Get<engine::Model>(name, error)) << error;
        ++count;
    }
    // Without this the test would pass on an empty folder.
    EXPECT_GT(count, 0);
}

namespace {
// The face with "Open" stretching the mouth down and up and "Wide" stretching it sideways.
std::shared_ptr<engine::Model> Face() {
    // The helper's own shape "Open" comes first, so "Wide" has index 1. It doubles the mouth's
    // width and leaves its height alone, which lets the test tell the two shapes apart by height.
    return testing_support::FaceModel(
        {{"Wide", {{"mouth", testing_support::MouthScaled({2.0f, 1.0f, 1.0f})}}}});
}
using testing_support::MouthHeight;
}  // namespace

TEST(BlendShapes, WeightsMoveTheMeshInProportionAndZeroRestoresIt) {
    app::RegisterAllComponents();
    const auto face = Face();
    testing_support::SceneFixture scene(
        [&](engine::Scene& s) { s.CreateNode("Face").AddComponent<engine::MeshRenderer>().model = face; });
    auto& renderer = *scene.Find<engine::MeshRenderer>("/Face");
    ASSERT_EQ(renderer.BlendShapeCount(), 2);
    EXPECT_EQ(face->BlendShapeIndex("Wide"), 1);
    // Held by value, so the weights set below cannot change the mesh they are compared with.
    const engine::Mesh rest = renderer.MorphedMesh(0);
    EXPECT_NEAR(MouthHeight(rest), 0.02f, 1e-4f);

    renderer.SetBlendShapeWeight(0, 100.0f);
    EXPECT_NEAR(MouthHeight(renderer.MorphedMesh(0)), 0.08f, 1e-4f);
    // Weights are percentages of the full change: from 0.02 at rest to 0.08 at 100, so 50 gives
    // 0.02 + 0.5 * 0.06 = 0.05.
    renderer.SetBlendShapeWeight(0, 50.0f);
    EXPECT_NEAR(MouthHeight(renderer.MorphedMesh(0)), 0.05f, 1e-4f);
    // Shapes add up; weights outside 0..100 are clamped.
    renderer.SetBlendShapeWeight(1, 250.0f);
    EXPECT_FLOAT_EQ(renderer.GetBlendShapeWeight(1), 100.0f);
    // "Wide" is now at its full weight next to half of "Open", and the height stays at 0.05.
    EXPECT_NEAR(MouthHeight(renderer.MorphedMesh(0)), 0.05f, 1e-4f);
    renderer.SetBlendShapeWeight(0, 0.0f);
    renderer.SetBlendShapeWeight(1, 0.0f);
    EXPECT_FALSE(renderer.IsMorphed());
    // Compared exactly: going back to zero must give the rest positions themselves, with no
    // rounding left from the earlier weights.
    EXPECT_EQ(renderer.MorphedMesh(0).positions, rest.positions);
    // The head never moves; every corner of the mouth does.
    renderer.SetBlendShapeWeight(0, 100.0f);
    const engine::Mesh& morphed = renderer.MorphedMesh(0);
    // Counts the corners that are exactly where they were. All but 36 must be, and 36 is one box:
    // six faces of two triangles with three corners each.
    int unchanged = 0;
    for (std::size_t i = 0; i < rest.positions.size(); ++i)
        unchanged += morphed.positions[i] == rest.positions[i];
    EXPECT_EQ(unchanged, static_cast<int>(rest.positions.size()) - 36);
}

// A run that never draws builds its models without triangles; what the game reads of a model must not change.
TEST(Model, WithoutItsVerticesKeepsItsMaterialsShapesAndBounds) {
    app::RegisterAllComponents();
    const auto kept = Face();
    // The setting is shared by all models and matters while one is built. It is put back straight
    // after, before any check that could leave the test early, or later tests in the same run
    // would get models without triangles.
    engine::Model::SetVerticesKept(false);
    const auto bare = Face();
    engine::Model::SetVerticesKept(true);
    // Both are dereferenced from here on, so a failed build has to stop the test.
    ASSERT_TRUE(kept && bare);
    EXPECT_EQ(bare->TriangleCount(), 0);
    EXPECT_GT(kept->TriangleCount(), 0);
    EXPECT_EQ(bare->blendShapeNames, kept->blendShapeNames);
    EXPECT_EQ(bare->boundsMin, kept->boundsMin);
    EXPECT_EQ(bare->boundsMax, kept->boundsMax);
    ASSERT_EQ(bare->submeshes.size(), kept->submeshes.size());
    for (std::size_t s = 0; s < kept->submeshes.size(); ++s) {
        // Compares pointers: both builds must use the same material object, not merely an equal
        // one.
        EXPECT_EQ(bare->submeshes[s].material, kept->submeshes[s].material);
        // Each submesh keeps its own bounds too, although it has no vertices left to work them out
        // from.
        EXPECT_EQ(bare->submeshes[s].mesh.boundsMin, kept->submeshes[s].mesh.boundsMin);
        EXPECT_EQ(bare->submeshes[s].mesh.boundsMax, kept->submeshes[s].mesh.boundsMax);
    }
    // Morphing a model without triangles is quietly nothing.
    testing_support::SceneFixture scene(
        [&](engine::Scene& s) { s.CreateNode("Face").AddComponent<engine::MeshRenderer>().model = bare; });
    auto& renderer = *scene.Find<engine::MeshRenderer>("/Face");
    // Setting a weight still has to work, since the model kept the names of its shapes.
    renderer.SetBlendShapeWeight(0, 100.0f);
    EXPECT_TRUE(renderer.MorphedMesh(0).IsEmpty());
}
