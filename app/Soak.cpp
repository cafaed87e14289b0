// SPDX-License-Identifier: MIT
#include "app/Soak.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>

#include "engine/core/Time.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"
#include "game/granny/Granny.h"
#include "game/granny/GrannyMechanics.h"
#include "game/granny/GrannySandbox.h"
#include "game/player/CatPlayer.h"
#include "game/player/FirstPersonController.h"
#include "game/shell/AutoPlay.h"
#include "game/story/BadsCount.h"
#include "game/story/CatOpponent.h"

namespace app {
namespace {
// Watches a long run from outside and counts what happens and what goes wrong, changing nothing in
// the scene. OnFrameEnd does the work: it first lets NewScene clear what belongs to the scene
// before, then compares the state of the objects with what it saw last, so that a change counts
// once and not on each frame it lasts. Watch keeps a clock for each character that ought to be
// moving, and Problem keeps the texts. Totals live through scene changes, and Report and Write
// turn them into JSON.
bool Finite(engine::Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
// The memory the process holds now, MB.
double ResidentMegabytes() {
    // The file counts in pages, the second number being the resident ones: 51200 pages of 4096
    // bytes make 200 MB. Where it cannot be read the answer is 0, not an error.
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0.0;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}
std::string Place(engine::Vec3 v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return text;
}
}  // namespace

void SoakWatch::Problem(const std::string& kind, const std::string& what) {
    // The list stops at 50 texts so that a fault that repeats cannot swell the report. The callers
    // raise their counters before they come here, so the totals go on past that.
    if (_problems.size() >= 50) return;
    char when[48];
    std::snprintf(when, sizeof when, "t %.1f s: ", engine::Time::Now());
    _problems.push_back(when + kind + ": " + what);
}

// Whatever is keyed by an object's address or timed within a scene starts afresh here, since a new
// object may stand where an old one stood. The running totals are kept. A time of -1 means that
// the clock is not running.
void SoakWatch::NewScene(const engine::Scene& scene, double now, bool reload) {
    const std::string name = scene.Name();
    // The sandbox starting again on its own is the granny's strike.
    if (reload && name == "SandboxScene") ++_strikes;
    if (name == "CutScene3") ++_endingsGinger;
    if (name == "CutScene4") ++_endingsBlack;
    _sceneName = name;
    ++_sceneLoads;
    _still.clear();
    _activated.clear();
    _outside.clear();
    _alertSince = -1.0;
    _alertReported = false;
    _cutSceneSince = name.rfind("CutScene", 0) == 0 ? now : -1.0;
    _cutSceneReported = false;
    _lastGinger = _lastBlack = 0;
    _wasKnockedOut = false;
    // The house: where its static colliders stand, and a margin.
    _hasHouse = false;
    // Colliders with a rigid body on their node or above it can move, so they do not count as
    // house. The box spans the colliders' positions, not their sizes; the margin makes up for
    // that.
    for (const engine::Collider* collider : scene.FindAll<engine::Collider>()) {
        if (collider->GetNode().GetComponent<engine::RigidBody>()) continue;
        if (collider->GetNode().GetComponentInParent<engine::RigidBody>()) continue;
        const engine::Vec3 p = collider->GetTransform().Position();
        // The first collider sets both corners. Otherwise the box would still take in the last
        // scene's house. With no static collider _hasHouse stays false, and the corners are not
        // read.
        if (!_hasHouse) {
            _houseMin = _houseMax = p;
            _hasHouse = true;
        }
        _houseMin = glm::min(_houseMin, p);
        _houseMax = glm::max(_houseMax, p);
    }
    _houseMin -= engine::Vec3{kHouseMargin};
    _houseMax += engine::Vec3{kHouseMargin};
}

void SoakWatch::Watch(const std::string& who, engine::Vec3 at, bool shouldMove, double now) {
    auto [it, added] = _still.try_emplace(who, Still{at, now, false});
    Still& still = it->second;
    if (added) return;
    // The distance is taken from the anchor, not from the last frame, so a slow walk adds up and
    // passes kMoved in the end, while trembling on one spot does not. Someone who need not move
    // has the clock restarted each frame, and so gets the full time once they must move again.
    if (!shouldMove || glm::distance(at, still.anchor) > kMoved) {
        still = Still{at, now, false};
        return;
    }
    // One standstill is reported once. The flag clears only when the entry is made anew, by a move
    // or by a time of being excused.
    if (!still.reported && now - still.since > kStuckAfter) {
        still.reported = true;
        ++_stuck;
        Problem("stuck", who + " has not moved from " + Place(at) + " for " +
                             std::to_string(static_cast<int>(now - still.since)) + " s in " + _sceneName);
    }
}

void SoakWatch::OnFrameEnd(const engine::Scene& scene, std::int64_t frame, int loads) {
    const double now = engine::Time::Now();
    ++_frames;
    _gameSeconds = now;
    // A new scene, or the same scene loaded again.
    if (loads != _loadsSeen || &scene != _sceneSeen || scene.Name() != _sceneName) {
        const bool reload = _loadsSeen >= 0 && loads != _loadsSeen && scene.Name() == _sceneName;
        _loadsSeen = loads;
        _sceneSeen = &scene;
        NewScene(scene, now, reload);
    }

    // Mischief: an object's flag turning on is one act.
    for (const game::ActionObject* object : scene.FindAll<game::ActionObject>()) {
        // An object seen for the first time is entered with the flag it has, so one that is
        // already on counts as no act. One that goes off and on again counts twice.
        bool& was = _activated.try_emplace(object, object->activated).first->second;
        if (object->activated && !was) ++_acts;
        was = object->activated;
    }
    if (const game::BadsCount* tally = game::BadsCount::Instance) {
        // Only a rise is added. If the tally goes 2, 3, 0, 1, the total grows by 1, 0 and 1: the
        // fall takes nothing away but sets the mark from which the next rise is measured.
        if (tally->badCountGingerCat > _lastGinger) _gingerMarks += tally->badCountGingerCat - _lastGinger;
        if (tally->badCountBlackCat > _lastBlack) _blackMarks += tally->badCountBlackCat - _lastBlack;
        _lastGinger = tally->badCountGingerCat;
        _lastBlack = tally->badCountBlackCat;
    }

    // A cut-scene scene, or the house with the cat's controls taken away for a cut scene.
    const game::FirstPersonController* fpc = game::FirstPersonController::Instance;
    const bool playing = fpc && fpc->IsLive();
    const bool cutScene =
        _sceneName.rfind("CutScene", 0) == 0 || (_sceneName != "MainMenu" && fpc && !playing && _hasHouse);
    if (cutScene) {
        if (_cutSceneSince < 0.0) _cutSceneSince = now;
        if (!_cutSceneReported && now - _cutSceneSince > kEndlessAfter) {
            _cutSceneReported = true;
            ++_endless;
            Problem("endless", "a cut scene has lasted " +
                                   std::to_string(static_cast<int>(now - _cutSceneSince)) + " s in " +
                                   _sceneName);
        }
    } else {
        _cutSceneSince = -1.0;
        _cutSceneReported = false;
    }
    const game::Granny* granny = game::Granny::Instance;
    // Both this cast and the one to GrannySandbox give null when there is no granny or she is of
    // another kind, so each result is tested before use.
    const auto* mechanics = dynamic_cast<const game::GrannyMechanics*>(granny);
    const bool knockedOut =
        mechanics && mechanics->IsLive() && mechanics->Phase() == game::GrannyPhase::KnockedOut;
    // Only the frame on which she goes down counts, however long she lies there.
    if (knockedOut && !_wasKnockedOut) ++_knockOuts;
    _wasKnockedOut = knockedOut;
    // The sandbox's granny keeps her working mood apart from the one the rest of the game reads.
    const auto* sandboxGranny = dynamic_cast<const game::GrannySandbox*>(granny);
    const game::GrannyMood mood = sandboxGranny ? sandboxGranny->WorkingMood()
                                  : granny      ? granny->grannyMood
                                                : game::GrannyMood::Normal;
    if (granny && granny->IsLive() && mood == game::GrannyMood::Angry) {
        // The clock starts on the first angry frame and stops on the first frame that is not, so
        // two short alerts are not added up into one long one.
        if (_alertSince < 0.0) _alertSince = now;
        if (!_alertReported && now - _alertSince > kEndlessAfter) {
            _alertReported = true;
            ++_endless;
            Problem("endless", "the granny's alert has lasted " +
                                   std::to_string(static_cast<int>(now - _alertSince)) + " s");
        }
    } else {
        _alertSince = -1.0;
        _alertReported = false;
    }

    // Who should be moving: the cat while the bot plays it out of a box, the granny and the rival always
    // (her routine, its circuit), save while a cut scene holds them.
    const bool bot = game::AutoPlay::Get().Active();
    if (playing) {
        const bool inBox = game::CatPlayer::Instance && game::CatPlayer::Instance->InBox();
        // A person at the controls may leave the cat standing, so it is held to moving only under
        // the bot. It is still passed in otherwise, which keeps its clock fresh for when the bot
        // takes over.
        Watch("the cat", fpc->GetTransform().Position(), bot && !inBox, now);
    }
    if (granny && granny->IsLive()) Watch("the granny", granny->GetTransform().Position(), !cutScene, now);
    if (const game::CatOpponent* rival = game::CatOpponent::Instance; rival && rival->IsLive()) {
        Watch("the rival", rival->GetTransform().Position(), !cutScene, now);
    }

    // Every second of game time: the bodies and movers, where they are and how fast they go.
    if (frame % 60 == 0) {
        for (const engine::RigidBody* body : scene.FindAll<engine::RigidBody>()) {
            const engine::Vec3 p = body->GetTransform().Position();
            // This goes first and skips the rest, because comparisons with NaN are false and the
            // box test would find nothing wrong. No flag is kept, so a body that stays broken is
            // counted at every check.
            if (!Finite(p) || !Finite(body->Velocity()) || !Finite(body->AngularVelocity())) {
                ++_nonFinite;
                Problem("non-finite", body->GetNode().Path());
                continue;
            }
            // A body is reported once in a scene, for whichever of the two faults is seen first,
            // even if it comes back and leaves again.
            bool& out = _outside.try_emplace(body, false).first->second;
            if (out) continue;
            if (body->IsOutOfWorld()) {
                out = true;
                ++_belowFloor;
                Problem("below the kill floor", body->GetNode().Path());
            } else if (_hasHouse && playing && body->IsLive() &&
                       (glm::any(glm::lessThan(p, _houseMin)) || glm::any(glm::greaterThan(p, _houseMax)))) {
                out = true;
                ++_outsideHouse;
                Problem("outside the house", body->GetNode().Path() + " at " + Place(p));
            }
        }
        for (const engine::CharacterMover* mover : scene.FindAll<engine::CharacterMover>()) {
            const engine::Vec3 p = mover->GetTransform().Position();
            if (!Finite(p)) {
                ++_nonFinite;
                Problem("non-finite", mover->GetNode().Path());
            } else if (mover->IsOutOfWorld()) {
                bool& out = _outside.try_emplace(mover, false).first->second;
                if (!out) {
                    out = true;
                    ++_belowFloor;
                    Problem("below the kill floor", mover->GetNode().Path());
                }
            }
        }
        const double rss = ResidentMegabytes();
        _peakRss = std::max(_peakRss, rss);
        // The sample at index i is the first one taken at or after hour i: the list is empty at
        // the start, so 0 seconds is enough, and the next waits for 3600.
        if (now >= 3600.0 * static_cast<double>(_rssByHour.size())) _rssByHour.push_back(rss);
    }
}

nlohmann::json SoakWatch::Report() const {
    // Growth per hour: the slope of the hourly samples after the first hour (the start's caches filled).
    double growth = 0.0;
    // Two samples would make the divisor 0, so growth stays 0 until there are three. Samples of
    // 300, 400, 410 and 420 MB give (420 - 400) / 2, or 10 MB an hour; the 300 is left out.
    if (_rssByHour.size() >= 3) {
        const std::size_t first = 1;
        const double hours = static_cast<double>(_rssByHour.size() - 1 - first);
        growth = (_rssByHour.back() - _rssByHour[first]) / hours;
    }
    nlohmann::json report;
    report["frames"] = _frames;
    report["gameHours"] = _gameSeconds / 3600.0;
    report["nonFinite"] = _nonFinite;
    report["belowKillFloor"] = _belowFloor;
    report["outsideHouse"] = _outsideHouse;
    report["stuck"] = _stuck;
    report["endless"] = _endless;
    report["mischiefActs"] = _acts;
    report["catchesOfGinger"] = _gingerMarks;
    report["catchesOfBlack"] = _blackMarks;
    report["strikes"] = _strikes;
    report["knockOuts"] = _knockOuts;
    report["endingsGingerWins"] = _endingsGinger;
    report["endingsBlackWins"] = _endingsBlack;
    report["sceneLoads"] = _sceneLoads;
    report["rssMegabytesByHour"] = _rssByHour;
    report["peakRssMegabytes"] = _peakRss;
    report["growthMegabytesPerHour"] = growth;
    report["problems"] = _problems;
    return report;
}

bool SoakWatch::Write(std::string& error) const {
    std::ofstream out(_file, std::ios::binary | std::ios::trunc);
    out << Report().dump(1) << "\n";
    // The stream holds text back, so a full disk may only show once it is flushed. The one test
    // after it also catches a file that could not be opened.
    out.flush();
    if (!out) {
        error = _file + ": the soak report could not be written";
        return false;
    }
    return true;
}

}  // namespace app
