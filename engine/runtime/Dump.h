// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Scene;

// One snapshot of the scene for --dump: {"frame", "time", "scene", "nodes": [{"path", "active", "position",
// "rotation" [x, y, z, w], "euler", "components": [{"type", "enabled", "fields": {...}}]}]}, with the fields
// of every component's field table (configuration and run-time state).
nlohmann::json SnapshotScene(const Scene& scene);

// Collects snapshots at the listed frames (or the last one) and writes them as one JSON array.
class DumpWriter {
public:
    DumpWriter(std::filesystem::path file, std::set<std::int64_t> frames)
        : _file(std::move(file)), _frames(std::move(frames)) {}
    // Takes a snapshot when `frame` is listed.
    void OnFrameEnd(const Scene& scene, std::int64_t frame);
    // After the last frame: the one snapshot when no frame was listed.
    void Finish(const Scene& scene);
    // Writes the file; false (with `error`) when it cannot.
    bool Write(std::string& error) const;
    // The listed frames no snapshot was taken of (the run ended before them), in order.
    std::vector<std::int64_t> MissedFrames() const;

private:
    std::filesystem::path _file;
    std::set<std::int64_t> _frames;
    std::set<std::int64_t> _taken;  // listed frames snapshotted so far
    nlohmann::json _snapshots = nlohmann::json::array();
};

}  // namespace engine
