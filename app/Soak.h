// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace engine {
class Scene;
}

namespace app {

// Watches a long run (--soak-report FILE) for what must never happen and counts what the play reached:
// non-finite positions or velocities, bodies below the kill floor or outside the house, the cat, the granny
// or the rival standing still for minutes while they should move, an alert or a cut scene that never ends,
// and the memory the process holds, hour by hour of game time. Everything is measured in game time.
class SoakWatch {
public:
    static constexpr double kStuckAfter = 180.0;    // seconds without moving that make a stuck state
    static constexpr double kEndlessAfter = 180.0;  // seconds of one alert or cut scene that make it endless
    static constexpr float kMoved = 0.5f;           // units that count as having moved
    static constexpr float kHouseMargin = 1.5f;     // units past the house's static colliders still inside

    explicit SoakWatch(std::string file) : _file(std::move(file)) {}
    // `loads`: how many scene loads the engine has finished, so a scene loaded again over itself (the
    // sandbox after a strike) is told apart even where its objects come back at the very same addresses.
    void OnFrameEnd(const engine::Scene& scene, std::int64_t frame, int loads);
    // Writes the report; false (with `error`) when it cannot.
    bool Write(std::string& error) const;
    nlohmann::json Report() const;

private:
    struct Still {
        engine::Vec3 anchor{0.0f};
        double since = 0.0;
        bool reported = false;
    };
    void NewScene(const engine::Scene& scene, double now, bool reload);
    void Watch(const std::string& who, engine::Vec3 at, bool shouldMove, double now);
    void Problem(const std::string& kind, const std::string& what);

    std::string _file;
    const void* _sceneSeen = nullptr;
    int _loadsSeen = -1;
    std::string _sceneName;
    std::int64_t _sceneLoads = 0;
    engine::Vec3 _houseMin{0.0f}, _houseMax{0.0f};
    bool _hasHouse = false;
    std::map<std::string, Still> _still;
    std::map<const void*, bool> _activated;  // each action object's flag as last seen
    double _alertSince = -1.0;
    double _cutSceneSince = -1.0;
    bool _alertReported = false;
    bool _cutSceneReported = false;
    std::map<const void*, bool> _outside;  // bodies already counted as out

    // Counts.
    std::int64_t _frames = 0;
    double _gameSeconds = 0.0;
    std::int64_t _nonFinite = 0, _belowFloor = 0, _outsideHouse = 0, _stuck = 0, _endless = 0;
    std::int64_t _acts = 0, _gingerMarks = 0, _blackMarks = 0, _strikes = 0, _endingsGinger = 0,
                 _endingsBlack = 0;
    int _lastGinger = 0, _lastBlack = 0;
    std::int64_t _knockOuts = 0;  // the granny knocked out by her own pan's strike
    bool _wasKnockedOut = false;
    std::vector<std::string> _problems;  // the first few, with their game time
    std::vector<double> _rssByHour;      // MB at each whole hour of game time
    double _peakRss = 0.0;
};

}  // namespace app
