// SPDX-License-Identifier: MIT
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/SoundClip.h"
#include "engine/scene/Assets.h"

namespace engine {
class Scene;
}

namespace app {

// What a sound of a scene is for, as the mix is judged.
enum class SoundRole { Mischief, Granny, Other };

// One sound of a scene as the player hears it from a distance, against the house's music.
struct MixRow {
    std::string sound;  // the clip's content name ("sounds/flower_pot_break")
    std::string where;  // the node (and component field) that plays it
    std::string how;    // "source, volume 1, full to 3 m", "one-shot, full to 2 m", "flat"
    SoundRole role = SoundRole::Other;
    float wholeDb = 0.0f;      // RMS of the whole sound, dBFS, as heard at the distance
    float loudestDb = 0.0f;    // RMS of its loudest 0.1 s, dBFS, as heard at the distance
    float duckDb = 0.0f;       // how far the music gives way while it plays there
    float overCalmDb = 0.0f;   // loudestDb above the calm music (ducked), dB; negative: under it
    float overChaseDb = 0.0f;  // the same against the chase music (the suspense track with the chase layer)
};

// The levels of a scene's music and of every other sound it can play, heard at `distance` (units) from the
// listener with the game's own distance law and ducking. Music is the radio's two tracks and the chase layer
// (at full level, as in a close chase); the other sounds are every audio source and every sound field of
// every component (played as one-shots), one row per clip and way of playing.
struct MixReport {
    float distance = 4.0f;
    float calmDb = -200.0f;      // RMS of the calm track over its loop, dBFS
    float suspenseDb = -200.0f;  // the suspense track alone
    float chaseDb = -200.0f;     // the suspense track with the chase layer at full level
    bool hasChaseLayer = false;
    std::vector<MixRow> rows;

    const MixRow* Find(const std::string& sound) const;
};

MixReport MeasureMix(engine::Scene& scene, float distance);
// The report as a Markdown table (docs/AUDIO.md keeps one).
void PrintMixReport(const MixReport& report, std::ostream& out);

// The command: gingerpaw mix-levels [--distance M] [SCENE] (default 4 and "SandboxScene").
int MixLevelsCommand(const std::vector<std::string>& args);

}  // namespace app
