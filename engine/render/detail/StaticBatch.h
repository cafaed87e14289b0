// SPDX-License-Identifier: MIT
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/detail/GpuMesh.h"

namespace engine {
class MeshRenderer;
class Scene;
}  // namespace engine

namespace engine::render_detail {

// The scene's static geometry merged in world space: one buffer per (material, shadow flags) and floor cell
// of kCellSize metres a side, so the whole house costs a few dozen draw calls and the cells out of view (the
// rooms behind the camera, the house outside the sun's box) are not drawn at all. A renderer joins when it is
// static, live, opaque, unmorphed and uses shared materials only. The batch is built again whenever a
// renderer is enabled, disabled, destroyed, made its own material or morphed (MeshRenderer::StaticVersion),
// which is rare.
class StaticBatch {
public:
    struct Group {
        const Material* material = nullptr;  // shared material of every face in the group
        bool castShadows = true;             // drawn into the shadow map
        bool receiveShadows = true;          // darkened by shadows
        GpuMesh mesh;                        // world-space faces
        Vec3 boundsMin{0.0f};                // world box around the faces
        Vec3 boundsMax{0.0f};
        // The mesh's first corners are faces no sunlight reaches (for the key of the last FaceSun): turned
        // so far from the sun that it lights none of their corners, or wholly in the static shadow. They
        // need no look into the shadow map.
        int turnedCorners = 0;
        std::vector<GpuVertex> faces;  // the triangle list, kept to sort again when the sun turns
    };
    static constexpr float kCellSize = 3.0f;  // metres: a renderer joins the cell its centre stands in

    // Rebuilds when the static set may have changed. Returns true when it rebuilt. The groups' meshes are
    // made by the FaceSun that follows.
    bool Update(const Scene& scene);
    // How the faces are sorted: the sun travelling along `sunDirection` (zero: no sun) and, when the shadow
    // map is drawn in a box that holds every static caster and stays put, that box (`shadowBox`), the map's
    // texels a side and the lookup's normal offset.
    struct SunKey {
        Vec3 sunDirection{0.0f};
        bool fixedBox = false;
        Mat4 shadowBox{0.0f};
        int shadowSize = 0;
        float normalOffset = 0.0f;
        bool operator==(const SunKey&) const = default;
    };
    // Sorts to the front of each group's mesh its faces no sunlight reaches (turned from the sun or, for a
    // fixed box, wholly in the static casters' shadow) and uploads it: at once after a rebuild or a change
    // of the key, but for a turning sun at most once in kSortFrames frames (`frame` counts them), so a sun
    // that turns every frame costs an upload only now and then. Between, SortedFor says the order is not
    // this key's. The shadowed faces are worked out on a thread of their own and sorted in by the first
    // call after they are known.
    void FaceSun(const SunKey& key, std::int64_t frame);
    bool SortedFor(const SunKey& key) const { return _sorted && _key == key; }
    static constexpr std::int64_t kSortFrames = 30;
    const std::vector<Group>& Groups() const { return _groups; }
    // The renderer's faces are in the batch (the main pass then skips it).
    bool Contains(const MeshRenderer* renderer) const { return _members.count(renderer) != 0; }
    static bool Eligible(const MeshRenderer& renderer);
    // The world box around every shadow-casting face; false when nothing static casts.
    bool CasterBounds(Vec3& lo, Vec3& hi) const {
        lo = _castersMin;
        hi = _castersMax;
        return _hasCasters;
    }
    // Changes whenever the batch is rebuilt.
    std::uint64_t Version() const { return _version; }

private:
    std::vector<Group> _groups;                        // merged geometry
    std::unordered_set<const MeshRenderer*> _members;  // renderers merged
    std::uint64_t _version = ~0ull;                    // MeshRenderer::StaticVersion at the last build
    // Sorts each group's faces (shaded: which faces are wholly in the static shadow, by group, or none
    // known) and uploads them.
    void Sort(const std::vector<std::vector<std::uint8_t>>& shaded);

    bool _sorted = false;  // the meshes are uploaded, sorted for _key
    // The shadowed faces, being worked out on a thread of their own.
    struct ShadeJob {
        std::atomic<bool> done{false};
        std::vector<std::vector<std::uint8_t>> shaded;  // by group, by face: wholly in the static shadow
    };
    std::shared_ptr<ShadeJob> _shade;
    SunKey _key;                  // what they were sorted for
    std::int64_t _sortFrame = 0;  // the frame they were
    bool _hasCasters = false;     // some group casts shadows
    Vec3 _castersMin{0.0f};       // box around the casting groups
    Vec3 _castersMax{0.0f};
};

}  // namespace engine::render_detail
