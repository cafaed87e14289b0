// SPDX-License-Identifier: MIT
#include "engine/render/MeshRenderer.h"

#include <algorithm>

namespace engine {

// Holds what a node draws: a model, per-slot materials and blend-shape weights. Materials resolve
// through SharedMaterial, and GetMaterial puts in a private copy that then takes precedence.
// SetBlendShapeWeight marks the cached morph dirty, and MorphedMesh rebuilds it on the next
// request. Two counters report changes outward: one per renderer for the morph, and one shared by
// all renderers for the static batch.
const FieldTable& MeshRenderer::Fields() {
    static const FieldTable table = FieldTable::Of<MeshRenderer>()
                                        .Config("model", &MeshRenderer::model)
                                        .Config("materials", &MeshRenderer::materials)
                                        .Config("castShadows", &MeshRenderer::castShadows)
                                        .Config("receiveShadows", &MeshRenderer::receiveShadows)
                                        .Config("isStatic", &MeshRenderer::isStatic)
                                        .Config("drawInFront", &MeshRenderer::drawInFront)
                                        .Config("blendShapeWeights", &MeshRenderer::blendShapeWeights)
                                        .Range(0.0, 100.0)
                                        .Build();
    return table;
}

int MeshRenderer::MaterialCount() const {
    return model ? static_cast<int>(model->submeshes.size()) : 0;
}

const Material* MeshRenderer::SharedMaterial(int slot) const {
    if (slot < 0 || slot >= MaterialCount()) return nullptr;
    // _own and materials may each be shorter than the slot count, so both are bounds-checked
    // before the model's material serves as the fallback.
    if (slot < static_cast<int>(_own.size()) && _own[slot]) return _own[slot].get();
    if (slot < static_cast<int>(materials.size()) && materials[slot]) return materials[slot].get();
    return model->submeshes[slot].material.get();
}

Material* MeshRenderer::GetMaterial(int slot) {
    if (slot < 0 || slot >= MaterialCount()) return nullptr;
    if (slot >= static_cast<int>(_own.size())) _own.resize(slot + 1);
    if (!_own[slot]) {
        // _own[slot] is still null here, so SharedMaterial yields the override or the model's
        // material to copy. The version goes up because the slot now draws with a different
        // material object.
        _own[slot] = std::make_shared<Material>(*SharedMaterial(slot));
        ++_staticVersion;
    }
    return _own[slot].get();
}

bool MeshRenderer::HasOwnMaterial(int slot) const {
    return slot >= 0 && slot < static_cast<int>(_own.size()) && _own[slot] != nullptr;
}

void MeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || index >= BlendShapeCount()) return;
    if (index >= static_cast<int>(blendShapeWeights.size())) blendShapeWeights.resize(index + 1, 0.0f);
    weight = std::clamp(weight, 0.0f, 100.0f);
    // An unchanged weight spares a new morph and upload. The comparison follows the clamp, so
    // setting 150 on a shape already at 100 changes nothing.
    if (blendShapeWeights[index] == weight) return;
    blendShapeWeights[index] = weight;
    _morphDirty = true;
    ++_morphVersion;
    if (isStatic) ++_staticVersion;
}

float MeshRenderer::GetBlendShapeWeight(int index) const {
    return index >= 0 && index < static_cast<int>(blendShapeWeights.size()) ? blendShapeWeights[index] : 0.0f;
}

bool MeshRenderer::IsMorphed() const {
    // Weights past the model's last blend shape are ignored, as in MorphedMesh.
    const int count = std::min(BlendShapeCount(), static_cast<int>(blendShapeWeights.size()));
    for (int i = 0; i < count; ++i) {
        if (blendShapeWeights[i] != 0.0f) return true;
    }
    return false;
}

const Mesh& MeshRenderer::MorphedMesh(int submesh) const {
    const ModelSubmesh& source = model->submeshes[submesh];
    if (!IsMorphed()) return source.mesh;
    // Weights loaded from content land here without SetBlendShapeWeight; a size mismatch means a fresh morph.
    if (_morphed.size() != model->submeshes.size()) _morphDirty = true;
    if (_morphDirty) {
        _morphed.resize(model->submeshes.size());
        for (std::size_t s = 0; s < model->submeshes.size(); ++s) {
            const ModelSubmesh& sub = model->submeshes[s];
            Mesh& out = _morphed[s];
            // Restarting from the rest mesh keeps deltas from piling up across rebuilds.
            out = sub.mesh;
            const int count = std::min(BlendShapeCount(), static_cast<int>(blendShapeWeights.size()));
            for (int shape = 0; shape < count; ++shape) {
                // Weights from content have not passed the clamp in SetBlendShapeWeight, so it is
                // repeated here. A weight of 50 adds half of each delta, and several shapes add up
                // on the same vertex.
                const float w = std::clamp(blendShapeWeights[shape], 0.0f, 100.0f) / 100.0f;
                const auto& deltas = sub.blendDeltas[shape];
                if (w == 0.0f || deltas.empty()) continue;
                for (std::size_t v = 0; v < out.positions.size(); ++v) out.positions[v] += deltas[v] * w;
            }
            out.RecomputeNormals();
        }
        _morphDirty = false;
    }
    return _morphed[submesh];
}

void MeshRenderer::OnEnable() {
    ++_staticVersion;
}
void MeshRenderer::OnDisable() {
    ++_staticVersion;
}
void MeshRenderer::OnDestroy() {
    ++_staticVersion;
}

}  // namespace engine
