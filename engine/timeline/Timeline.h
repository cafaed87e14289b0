// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SoundClip.h"
#include "engine/core/Math.h"
#include "engine/flow/Tween.h"
#include "engine/scene/Assets.h"

namespace engine {

// A cut scene as data: tracks of keys on a time line, each track acting on one node of the scene (named by a
// path, absolute or relative to the player's node). A content file of content/timelines/, read once and
// shared; a TimelinePlayer plays it.
//
//   {"duration": 8,
//    "tracks": [
//      {"kind": "activation", "node": "Stage/Granny", "keys": [{"time": 0, "active": true}]},
//      {"kind": "transform", "node": "Stage/Cat", "ease": "InOutSine",
//       "keys": [{"time": 0, "position": [0, 0, 0], "rotation": [0, 90, 0]}, {"time": 2, "position": [1, 0,
//       0]}]},
//      {"kind": "animation", "node": "Stage/Granny", "keys": [{"time": 1, "trigger": "FistThreat"},
//                                                             {"time": 2, "bool": "walk", "value": true}]},
//      {"kind": "camera", "node": "MainCamera", "keys": [{"time": 0, "camera": "Shots/Wide"},
//                                                        {"time": 3, "camera": "Shots/Close", "blend": 1}]},
//      {"kind": "audio", "node": "Stage/Voice", "keys": [{"time": 1, "clip": "sounds/granny_hmm", "volume":
//      1}]},
//      {"kind": "text", "node": "UI/Caption/Text", "keys": [{"time": 0, "text": "..."}]},
//      {"kind": "fade", "node": "UI/Fade", "keys": [{"time": 0, "alpha": 1}, {"time": 1, "alpha": 0}]},
//      {"kind": "signal", "keys": [{"time": 8, "node": "UI/End", "call": "ActivateUI"}]}]}
//
// Activation, animation, camera, audio, text and signal keys happen once, when play reaches their time;
// transform and fade keys are sampled every frame, eased between neighbours (the track's "ease", default
// "Linear"), holding the first key's value before it and the last one's after it. "duration" defaults to the
// last key's time.
struct TimelineKey {
    float time = 0.0f;          // seconds from the start
    bool active = true;         // activation: the node's own active flag
    bool hasPosition = false;   // transform: the key moves the node (local position)
    Vec3 position{0.0f};        // transform: local position
    bool hasRotation = false;   // transform: the key turns the node (local rotation)
    Quat rotation = kIdentity;  // transform: local rotation
    std::string trigger;        // animation: a trigger to set
    std::string boolName;       // animation: a bool parameter to set to `value`
    std::string floatName;      // animation: a float parameter to set to `value`
    float value = 0.0f;         // animation: the bool (non-zero) or float value; fade: the alpha
    std::string node;           // camera: the virtual camera's path; signal: the bound node's path
    float blend = 0.0f;         // camera: seconds of the blend into it (0 cuts)
    std::string call;           // signal: the operation to call
    AssetRef<SoundClip> clip;   // audio: the clip to play (none: the source's own)
    float volume = 1.0f;        // audio: the level it plays at
    std::string text;           // text: what the text says from then on
};

struct TimelineTrack {
    enum class Kind { Activation, Transform, Animation, Camera, Audio, Text, Fade, Signal };
    Kind kind = Kind::Signal;
    std::string node;               // the node it acts on (none for signals)
    Ease ease = Ease::Linear;       // transform and fade: the easing between keys
    std::vector<TimelineKey> keys;  // in time order
    std::string place;              // its JSON pointer in the file ("/tracks/3"), for errors

    // Keys that happen once (not sampled).
    bool IsDiscrete() const { return kind != Kind::Transform && kind != Kind::Fade; }
};

struct Timeline {
    std::string name;                   // "timelines/opening"
    std::string file;                   // how errors name its file
    float duration = 0.0f;              // seconds
    std::vector<TimelineTrack> tracks;  // in file order

    // The loader of content/timelines/*.json, for Assets::RegisterKind.
    static std::shared_ptr<Timeline> Load(const AssetSource& source, std::string& error);
    static void RegisterAssetKind();
};

const char* TrackKindName(TimelineTrack::Kind kind);

}  // namespace engine
