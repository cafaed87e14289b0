// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Model.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace engine {

// Draws a model at its node. The house shows or hides its objects by enabling this component or its node.
// Materials come from the model's parts unless overridden per slot; GetMaterial() gives this renderer its
// own copy to change (colour tweens, "_EmissionColor") without touching the shared asset. Blend-shape
// weights (0..100, by index) morph the mesh on the CPU.
class MeshRenderer final : public Component {
public:
    AssetRef<Model> model;                      // what to draw ("models/flower_pot"); none: nothing
    std::vector<AssetRef<Material>> materials;  // per-slot overrides; a null slot keeps the model's
    bool castShadows = true;                    // drawn into the sun's shadow map
    bool receiveShadows = true;                 // darkened by shadows
    bool isStatic = false;                      // never moves: merged into the static batch of a few draws
    bool drawInFront = false;                   // never hidden by the world: the cat's own paws, which reach
                                                // past its nose into a wall it walks up to
    std::vector<float> blendShapeWeights;       // by blend-shape index; missing ones are 0

    static const FieldTable& Fields();

    int MaterialCount() const;
    // The material of `slot` as drawn: this renderer's own copy if it made one, else the override or the
    // model's. Null for a slot the model does not have.
    const Material* SharedMaterial(int slot = 0) const;
    // This renderer's own copy of the material of `slot`, made on first use from the shared one; later
    // changes to it affect this renderer only. Null for a slot the model does not have.
    Material* GetMaterial(int slot = 0);
    bool HasOwnMaterial(int slot = 0) const;

    int BlendShapeCount() const { return model ? model->BlendShapeCount() : 0; }
    // Sets a weight (clamped to 0..100); an index the model does not have is ignored.
    void SetBlendShapeWeight(int index, float weight);
    float GetBlendShapeWeight(int index) const;
    bool IsMorphed() const;
    // The vertices of a submesh with the blend-shape weights applied (model space), recomputed when a weight
    // changed; the model's own mesh when no weight is set.
    const Mesh& MorphedMesh(int submesh) const;
    // Counts changes of the morphed mesh, so the renderer uploads it again only when it changed.
    std::uint64_t MorphVersion() const { return _morphVersion; }

    // Counts changes that affect the static batch (enable, disable, own materials).
    static std::uint64_t StaticVersion() { return _staticVersion; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    std::vector<std::shared_ptr<Material>> _own;  // per-slot copies made by GetMaterial
    mutable std::vector<Mesh> _morphed;           // per submesh, valid while !_morphDirty
    mutable bool _morphDirty = true;              // a weight changed since the last morph
    std::uint64_t _morphVersion = 0;              // bumped at each weight change
    static inline std::uint64_t _staticVersion = 0;
};

}  // namespace engine
