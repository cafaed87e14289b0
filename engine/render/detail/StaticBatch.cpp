// SPDX-License-Identifier: MIT
#include "engine/render/detail/StaticBatch.h"

#include <cmath>
#include <limits>
#include <map>
#include <thread>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/detail/StaticShade.h"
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
    _shade.reset();
    if (!_members.empty()) {
        Log::Debug("render: static batch of " + std::to_string(_members.size()) + " renderers in " +
                   std::to_string(_groups.size()) + " draw calls");
    }
    return true;
}

void StaticBatch::FaceSun(const SunKey& key, std::int64_t frame) {
    // A sun that turns is followed at most once in kSortFrames frames; anything else (the shadows turned on
    // or off, another map size) at once.
    const bool turning = _key.sunDirection != key.sunDirection;
    if (!_sorted || (_key != key && (!turning || frame - _sortFrame >= kSortFrames))) {
        _sorted = true;
        _key = key;
        _sortFrame = frame;
        Sort({});
        _shade.reset();
        if (key.fixedBox && key.shadowSize > 2) {
            // The shadowed faces are worked out beside the frames (tens of milliseconds for a house), from a
            // copy of the faces, and sorted in when they are known; until then only the turned faces go
            // without the lookup.
            std::vector<std::vector<GpuVertex>> corners;
            std::vector<StaticShade::Faces> flags;
            for (const Group& group : _groups) {
                corners.push_back(group.faces);
                flags.push_back({nullptr, group.castShadows, true, group.receiveShadows});
            }
            const auto work = [corners = std::move(corners), flags = std::move(flags), key]() {
                std::vector<StaticShade::Faces> lists = flags;
                for (std::size_t i = 0; i < lists.size(); ++i) lists[i].corners = &corners[i];
                std::vector<std::vector<std::uint8_t>> shaded;
                StaticShade::Find(lists, key.shadowBox, key.sunDirection, key.shadowSize, key.normalOffset,
                                  shaded);
                return shaded;
            };
#ifdef __EMSCRIPTEN__
            // One thread in the browser: worked out here.
            Sort(work());
#else
            // Left to run out on its own should the batch move on: nothing waits for work it no longer needs.
            auto job = std::make_shared<ShadeJob>();
            std::thread([job, work = std::move(work)]() {
                job->shaded = work();
                job->done.store(true, std::memory_order_release);
            }).detach();
            _shade = std::move(job);
#endif
        }
        return;
    }
    if (_shade && _shade->done.load(std::memory_order_acquire)) {
        // Worked out for this key and these groups: the key changed since only through the branch above,
        // which drops the work, and a rebuild drops it too.
        Sort(_shade->shaded);
        _shade.reset();
    }
}

void StaticBatch::Sort(const std::vector<std::vector<std::uint8_t>>& shaded) {
    // The lit shader's sun wraps a quarter past the terminator: a corner whose normal is turned further
    // from the sun than that gets none of it (a little more, for rounding).
    const Vec3 toSun = -_key.sunDirection;
    const auto turned = [&](const GpuVertex* corner) {
        for (int i = 0; i < 3; ++i) {
            if (glm::dot(corner[i].normal, toSun) > -0.25f - 1e-3f) return false;
        }
        return true;
    };
    std::vector<GpuVertex> sorted;
    for (std::size_t g = 0; g < _groups.size(); ++g) {
        Group& group = _groups[g];
        const std::size_t corners = group.faces.size() - group.faces.size() % 3;
        const bool known = g < shaded.size() && shaded[g].size() * 3 >= corners;
        const auto dark = [&](std::size_t t) {
            return turned(&group.faces[t]) || (known && shaded[g][t / 3] != 0);
        };
        sorted.clear();
        sorted.reserve(group.faces.size());
        for (std::size_t t = 0; t < corners; t += 3) {
            if (dark(t)) sorted.insert(sorted.end(), &group.faces[t], &group.faces[t] + 3);
        }
        group.turnedCorners = static_cast<int>(sorted.size());
        for (std::size_t t = 0; t < corners; t += 3) {
            if (!dark(t)) sorted.insert(sorted.end(), &group.faces[t], &group.faces[t] + 3);
        }
        group.mesh.Upload(sorted, false);
    }
}

}  // namespace engine::render_detail
