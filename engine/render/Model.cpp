// SPDX-License-Identifier: MIT
#include "engine/render/Model.h"

#include <atomic>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Json.h"

namespace engine {
namespace {
// Assembles a model from primitive parts, with one submesh per material. Build checks the part
// names used by the blend shapes, appends each part's posed geometry to its submesh, records
// per-vertex deltas for the shapes, then computes bounds. Positions and deltas share vertex
// indices. The atomic flag decides at the end of each Build whether vertices and deltas survive;
// models already built are unaffected.
std::atomic<bool> verticesKept{true};

// The matrices apply from right to left. With scale 2, a quarter turn about Z and offset (1, 0,
// 0), the point (1, 0, 0) goes to (2, 0, 0), then (0, 2, 0), then (1, 2, 0).
Mat4 PoseMatrix(const PartPose& pose) {
    return glm::translate(Mat4(1.0f), pose.position) * glm::mat4_cast(pose.rotation) *
           glm::scale(Mat4(1.0f), pose.scale);
}
}  // namespace

int Model::BlendShapeIndex(std::string_view name) const {
    for (std::size_t i = 0; i < blendShapeNames.size(); ++i) {
        if (blendShapeNames[i] == name) return static_cast<int>(i);
    }
    return -1;
}

// Gives 0 for a model built while vertices were not kept.
int Model::TriangleCount() const {
    int count = 0;
    for (const ModelSubmesh& sub : submeshes) count += sub.mesh.TriangleCount();
    return count;
}

std::shared_ptr<Model> Model::Build(const std::vector<ModelPart>& parts,
                                    const std::vector<BlendShapeDesc>& blendShapes, std::string& error) {
    auto model = std::make_shared<Model>();
    for (const BlendShapeDesc& shape : blendShapes) {
        for (const auto& [partName, pose] : shape.parts) {
            bool found = false;
            for (const ModelPart& part : parts) found = found || part.name == partName;
            if (!found) {
                error = "the blend shape " + QuoteJson(shape.name) + " moves the part " +
                        QuoteJson(partName) + ", which the model does not have";
                return nullptr;
            }
        }
        // Names are pushed in input order, so a name's index is also its index into blendDeltas.
        model->blendShapeNames.push_back(shape.name);
    }
    for (std::size_t p = 0; p < parts.size(); ++p) {
        const ModelPart& part = parts[p];
        const auto material = part.material ? part.material : Material::Default();
        ModelSubmesh* sub = nullptr;
        for (ModelSubmesh& existing : model->submeshes) {
            // Materials are matched by pointer: two separate objects with equal settings give two
            // submeshes.
            if (existing.material == material) sub = &existing;
        }
        if (!sub) {
            model->submeshes.push_back(ModelSubmesh{material, Mesh{}, {}});
            // A later push_back may move the submeshes, so this pointer is looked up afresh for
            // each part.
            sub = &model->submeshes.back();
            sub->blendDeltas.resize(blendShapes.size());
        }
        std::string partError;
        Mesh local = BuildPrimitive(part.primitive, partError);
        if (!partError.empty()) {
            error = "part " + std::to_string(p) +
                    (part.name.empty() ? "" : " (" + QuoteJson(part.name) + ")") + ": " + partError;
            return nullptr;
        }
        local.SetColor(part.color);
        const std::size_t start = sub->mesh.positions.size();
        sub->mesh.Append(local, PoseMatrix(part.pose));
        const std::size_t count = sub->mesh.positions.size() - start;
        for (std::size_t s = 0; s < blendShapes.size(); ++s) {
            auto& deltas = sub->blendDeltas[s];
            const auto moved = blendShapes[s].parts.find(part.name);
            // A shape's deltas stay empty until a part it moves turns up, then earlier vertices
            // are filled with zeros. With two parts of 36 vertices of which the second moves, the
            // array goes from 0 to 72 entries and the first 36 are zero.
            if (part.name.empty() || moved == blendShapes[s].parts.end()) {
                if (!deltas.empty()) deltas.resize(sub->mesh.positions.size(), Vec3(0.0f));
                continue;
            }
            Mesh target;
            // The same local mesh goes through the same Append, which drops no triangles, so
            // target holds exactly count vertices.
            target.Append(local, PoseMatrix(moved->second));
            deltas.resize(sub->mesh.positions.size(), Vec3(0.0f));
            for (std::size_t i = 0; i < count; ++i)
                deltas[start + i] = target.positions[i] - sub->mesh.positions[start + i];
        }
    }
    bool first = true;
    for (ModelSubmesh& sub : model->submeshes) {
        for (auto& deltas : sub.blendDeltas) {
            if (!deltas.empty()) deltas.resize(sub.mesh.positions.size(), Vec3(0.0f));
        }
        sub.mesh.RecomputeBounds();
        // An empty submesh has zero bounds, which would pull the model's box to the origin.
        if (sub.mesh.IsEmpty()) continue;
        // A blend shape at full weight may reach past the rest pose; culling must not lose it.
        for (const auto& deltas : sub.blendDeltas) {
            for (std::size_t i = 0; i < deltas.size(); ++i) {
                sub.mesh.boundsMin = glm::min(sub.mesh.boundsMin, sub.mesh.positions[i] + deltas[i]);
                sub.mesh.boundsMax = glm::max(sub.mesh.boundsMax, sub.mesh.positions[i] + deltas[i]);
            }
        }
        model->boundsMin = first ? sub.mesh.boundsMin : glm::min(model->boundsMin, sub.mesh.boundsMin);
        model->boundsMax = first ? sub.mesh.boundsMax : glm::max(model->boundsMax, sub.mesh.boundsMax);
        first = false;
    }
    // Comes last because the bounds need the vertices. blendDeltas keeps one empty entry per
    // shape, so indexing by shape still works, and the swap releases memory that clear() would
    // hold on to.
    if (!VerticesKept()) {
        for (ModelSubmesh& sub : model->submeshes) {
            const Vec3 boundsMin = sub.mesh.boundsMin;
            const Vec3 boundsMax = sub.mesh.boundsMax;
            sub.mesh = Mesh{};
            sub.mesh.boundsMin = boundsMin;
            sub.mesh.boundsMax = boundsMax;
            for (auto& deltas : sub.blendDeltas) std::vector<Vec3>().swap(deltas);
        }
    }
    return model;
}

void Model::SetVerticesKept(bool kept) {
    verticesKept = kept;
}
bool Model::VerticesKept() {
    return verticesKept;
}

}  // namespace engine
