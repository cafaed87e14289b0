// SPDX-License-Identifier: MIT
#include "engine/runtime/Dump.h"

#include <cmath>
#include <fstream>

#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
// Turns a scene into JSON and gathers such snapshots in one array until they are written to disk.
// OnFrameEnd adds a snapshot for a listed frame, while Finish adds one only when no frame was
// listed. Both must therefore run before Write, which saves just what has been gathered. Numbers
// taken from the clock and the transforms are rounded to five decimals, so 0.1234567 is stored as
// 0.12346.
nlohmann::json Rounded(double v) {
    return std::round(v * 1e5) / 1e5;
}
}  // namespace

nlohmann::json SnapshotScene(const Scene& scene) {
    nlohmann::json snapshot;
    snapshot["frame"] = Time::FrameCount();
    snapshot["time"] = Rounded(Time::Now());
    snapshot["scene"] = scene.Name();
    nlohmann::json nodes = nlohmann::json::array();
    for (const Node* node : scene.AllNodes()) {
        if (node->IsDestroying()) continue;
        const Transform& t = node->GetTransform();
        const Vec3 p = t.Position();
        const Quat r = t.Rotation();
        const Vec3 e = t.EulerAngles();
        nlohmann::json entry;
        entry["path"] = node->Path();
        entry["active"] = node->IsActiveInHierarchy();
        entry["position"] = {Rounded(p.x), Rounded(p.y), Rounded(p.z)};
        entry["rotation"] = {Rounded(r.x), Rounded(r.y), Rounded(r.z), Rounded(r.w)};
        entry["euler"] = {Rounded(e.x), Rounded(e.y), Rounded(e.z)};
        nlohmann::json components = nlohmann::json::array();
        for (const auto& c : node->Components()) {
            if (c->IsDestroying()) continue;
            // Starts as an object so that a component with nothing to save gives {} and not null.
            nlohmann::json fields = nlohmann::json::object();
            for (const Field& field : ComponentRegistry::FieldsOf(*c).Fields()) {
                // A field without a save function is left out.
                if (field.save) fields[field.name] = field.save(*c);
            }
            components.push_back({{"type", c->TypeName()}, {"enabled", c->IsEnabled()}, {"fields", fields}});
        }
        entry["components"] = components;
        nodes.push_back(entry);
    }
    snapshot["nodes"] = nodes;
    return snapshot;
}

void DumpWriter::OnFrameEnd(const Scene& scene, std::int64_t frame) {
    // The listed check comes first, so _taken holds listed frames only; the insert fails for a
    // frame already taken, so a repeated call adds no second snapshot.
    if (_frames.contains(frame) && _taken.insert(frame).second) _snapshots.push_back(SnapshotScene(scene));
}

std::vector<std::int64_t> DumpWriter::MissedFrames() const {
    std::vector<std::int64_t> missed;
    // With frames 10 and 500 listed and a run ending at 300, this returns just 500.
    for (const std::int64_t frame : _frames) {
        if (!_taken.contains(frame)) missed.push_back(frame);
    }
    return missed;
}

void DumpWriter::Finish(const Scene& scene) {
    if (_frames.empty()) _snapshots.push_back(SnapshotScene(scene));
}

bool DumpWriter::Write(std::string& error) const {
    const nlohmann::json& out = _snapshots;
    std::ofstream file(_file, std::ios::binary | std::ios::trunc);
    if (!file) {
        error = _file.string() + ": cannot be written";
        return false;
    }
    file << out.dump(1) << "\n";
    return static_cast<bool>(file);
}

}  // namespace engine
