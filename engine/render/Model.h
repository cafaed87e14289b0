// SPDX-License-Identifier: MIT
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/scene/Assets.h"

namespace engine {

// Where a part sits in its model: offset, rotation, scale (applied scale, then rotation, then offset).
struct PartPose {
    Vec3 position{0.0f};
    Quat rotation = kIdentity;
    Vec3 scale{1.0f};
};

// One primitive of a model with its place and its look.
struct ModelPart {
    std::string name;                          // for blend shapes ("browLeft"); may be empty
    PrimitiveDesc primitive;                   // the shape
    PartPose pose;                             // where it sits
    Color color{1.0f};                         // the faces' colour, sRGB
    std::shared_ptr<const Material> material;  // null: the model's default opaque material
};

// A morph target described as other poses of some parts: the vertex deltas are the moves those poses make.
struct BlendShapeDesc {
    std::string name;                       // "Angry"
    std::map<std::string, PartPose> parts;  // part name -> its pose at weight 100
};

// One material's share of a model: its faces, and for each blend shape a position delta per vertex.
struct ModelSubmesh {
    std::shared_ptr<const Material> material;    // never null
    Mesh mesh;                                   // in model space
    std::vector<std::vector<Vec3>> blendDeltas;  // [shape][vertex], empty for shapes that move none of it
};

// A model built from primitive parts: the faces grouped by material, local bounds, and blend shapes.
// Content: content/models/*.json
//   "parts": [ { "name", "shape": "box" | "roundedBox" | "cylinder" | "cone" | "sphere" | "capsule" |
//                "extrusion", "size" [x,y,z], "radius", "topRadius", "height", "depth", "segments",
//                "rings", "outline" [[x,y],...], "position", "rotation" (Euler degrees), "scale",
//                "color" or "material" ("materials/glass") }, ... ]
//   "blendShapes": [ { "name", "parts": { "<part name>": { "position", "rotation", "scale" } } }, ... ]
class Model {
public:
    std::vector<ModelSubmesh> submeshes;       // one per material, in order of first use
    std::vector<std::string> blendShapeNames;  // blend shape index -> name
    Vec3 boundsMin{0.0f};                      // model-space bounding box
    Vec3 boundsMax{0.0f};

    int BlendShapeCount() const { return static_cast<int>(blendShapeNames.size()); }
    // The index of the named blend shape, or -1.
    int BlendShapeIndex(std::string_view name) const;
    int TriangleCount() const;

    // Builds a model from parts (code-made models: tests, tools). Null with `error` when a part cannot be
    // built or a blend shape names no part.
    static std::shared_ptr<Model> Build(const std::vector<ModelPart>& parts,
                                        const std::vector<BlendShapeDesc>& blendShapes, std::string& error);

    // Whether models built from now on keep their vertices (on at start). A run that never draws turns it
    // off: its models keep what the game reads of them (materials, blend shape names, bounds) and none of the
    // triangles only the renderer uses.
    static void SetVerticesKept(bool kept);
    static bool VerticesKept();
};

// The loader of content/models/*.json, for Assets::RegisterKind.
std::shared_ptr<Model> LoadModel(const AssetSource& source, std::string& error);

}  // namespace engine
