// SPDX-License-Identifier: MIT
#include "engine/render/detail/StaticBatch.h"

#include <cmath>
#include <limits>
#include <map>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine::render_detail {

bool StaticBatch::Eligible(const MeshRenderer& renderer) {
    if (!renderer.isStatic || !renderer.IsLive() || !renderer.model || renderer.IsMorphed()) return false;
    for (int slot = 0; slot < renderer.MaterialCount(); ++slot) {
        if (renderer.HasOwnMaterial(slot) || renderer.SharedMaterial(slot)->transparent) return false;
    }
    return true;
}

bool StaticBatch::Update(const Scene& scene) {
    if (_version == MeshRenderer::StaticVersion()) return false;
    _version = MeshRenderer::StaticVersion();
    _groups.clear();
    _members.clear();
    _hasCasters = false;
    using Key = std::tuple<const Material*, bool, bool, int, int>;
    std::map<Key, std::vector<GpuVertex>> merged;
    std::vector<Key> order;
    for (const MeshRenderer* renderer : scene.FindAll<MeshRenderer>()) {
        if (!Eligible(*renderer)) continue;
        _members.insert(renderer);
        const Mat4& world = renderer->GetTransform().LocalToWorld();
        const Vec3 centre =
            Vec3(world * Vec4(0.5f * (renderer->model->boundsMin + renderer->model->boundsMax), 1.0f));
        const int cellX = static_cast<int>(std::floor(centre.x / kCellSize));
        const int cellZ = static_cast<int>(std::floor(centre.z / kCellSize));
        for (int slot = 0; slot < renderer->MaterialCount(); ++slot) {
            const Key key{renderer->SharedMaterial(slot), renderer->castShadows, renderer->receiveShadows,
                          cellX, cellZ};
            auto [it, added] = merged.try_emplace(key);
            if (added) order.push_back(key);
            AppendVertices(renderer->model->submeshes[slot].mesh, world, it->second);
        }
    }
    for (const Key& key : order) {
        Group& group = _groups.emplace_back();
        group.material = std::get<0>(key);
        group.castShadows = std::get<1>(key);
        group.receiveShadows = std::get<2>(key);
        group.faces = std::move(merged[key]);
        const std::vector<GpuVertex>& faces = group.faces;
        group.boundsMin = Vec3(std::numeric_limits<float>::max());
        group.boundsMax = Vec3(std::numeric_limits<float>::lowest());
        for (const GpuVertex& v : faces) {
            group.boundsMin = glm::min(group.boundsMin, v.position);
            group.boundsMax = glm::max(group.boundsMax, v.position);
        }
        if (group.castShadows && !faces.empty()) {
            _castersMin = _hasCasters ? glm::min(_castersMin, group.boundsMin) : group.boundsMin;
            _castersMax = _hasCasters ? glm::max(_castersMax, group.boundsMax) : group.boundsMax;
            _hasCasters = true;
        }
    }
    _sorted = false;
    if (!_members.empty()) {
        Log::Debug("render: static batch of " + std::to_string(_members.size()) + " renderers in " +
                   std::to_string(_groups.size()) + " draw calls");
    }
    return true;
}

void StaticBatch::FaceSun(Vec3 sunDirection, std::int64_t frame) {
    if (_sorted && (_sun == sunDirection || frame - _sortFrame < kSortFrames)) return;
    _sorted = true;
    _sun = sunDirection;
    _sortFrame = frame;
    // The lit shader's sun wraps a quarter past the terminator: a corner whose normal is turned further
    // from the sun than that gets none of it (a little more, for rounding).
    const Vec3 toSun = -sunDirection;
    const auto turned = [&](const GpuVertex* corner) {
        for (int i = 0; i < 3; ++i) {
            if (glm::dot(corner[i].normal, toSun) > -0.25f - 1e-3f) return false;
        }
        return true;
    };
    std::vector<GpuVertex> sorted;
    for (Group& group : _groups) {
        sorted.clear();
        sorted.reserve(group.faces.size());
        const std::size_t corners = group.faces.size() - group.faces.size() % 3;
        for (std::size_t t = 0; t < corners; t += 3) {
            if (turned(&group.faces[t])) sorted.insert(sorted.end(), &group.faces[t], &group.faces[t] + 3);
        }
        group.turnedCorners = static_cast<int>(sorted.size());
        for (std::size_t t = 0; t < corners; t += 3) {
            if (!turned(&group.faces[t])) sorted.insert(sorted.end(), &group.faces[t], &group.faces[t] + 3);
        }
        group.mesh.Upload(sorted, false);
    }
}

}  // namespace engine::render_detail
