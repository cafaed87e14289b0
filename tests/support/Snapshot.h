// SPDX-License-Identifier: MIT
// Reading what a run of the built game wrote: its scene snapshots (--dump) and its text files (the log, the
// analytics record). What a snapshot lacks reads as an empty object, so a missing node fails the assertion
// that looks at it rather than the reading.
#pragma once

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace testing_support {

// The node at `path` in one snapshot.
inline nlohmann::json NodeAt(const nlohmann::json& snapshot, const std::string& path) {
    for (const nlohmann::json& node : snapshot["nodes"]) {
        if (node["path"] == path) return node;
    }
    return nlohmann::json::object();
}

// The nodes of one snapshot, by path.
inline std::map<std::string, nlohmann::json> NodesOf(const nlohmann::json& snapshot) {
    std::map<std::string, nlohmann::json> nodes;
    for (const nlohmann::json& node : snapshot["nodes"]) nodes[node["path"].get<std::string>()] = node;
    return nodes;
}

// The fields of the node's first component of `type`.
inline nlohmann::json FieldsOf(const nlohmann::json& node, const std::string& type) {
    for (const nlohmann::json& component : node.value("components", nlohmann::json::array())) {
        if (component["type"] == type) return component.value("fields", nlohmann::json::object());
    }
    return nlohmann::json::object();
}

// The distance between two dumped positions.
inline float Distance(const nlohmann::json& a, const nlohmann::json& b) {
    return std::hypot(a[0].get<float>() - b[0].get<float>(), a[1].get<float>() - b[1].get<float>(),
                      a[2].get<float>() - b[2].get<float>());
}

// A whole text file; empty when there is none.
inline std::string ReadText(const std::filesystem::path& path) {
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

}  // namespace testing_support
