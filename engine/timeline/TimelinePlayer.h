// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/Binding.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/timeline/Timeline.h"

namespace engine {

// A timeline with every node, component, camera and bound operation it names found in the scene. The paths
// are resolved once, when the scene is built, so a timeline that names what the scene lacks is an error of
// the scene (file, place in the timeline and what was expected), found by the loader and the checker.
struct BoundTimeline {
    struct Track {
        Ref<Node> node;         // what the track acts on (none for signals)
        Ref<Component> target;  // its component: Animator, CameraBrain, AudioSource, UiText, UiGraphic
        std::vector<Ref<VirtualCamera>> cameras;  // camera tracks: each key's camera
        std::vector<Binding> signals;             // signal tracks: each key's operation
    };
    AssetRef<Timeline> timeline;  // the data
    std::vector<Track> tracks;    // one for each of its tracks, in order

    // Resolves every path of `timeline` through `context` (relative paths from the player's node). Errors
    // name the timeline's file and the key's place in it. False when any path failed.
    bool Bind(AssetRef<Timeline> timeline, FieldContext& context);
};

template <>
struct FieldTraits<BoundTimeline> {
    static constexpr FieldKind kKind = FieldKind::Asset;
    static constexpr bool kReference = true;
    static std::string Expected() { return "the name of a timeline (\"timelines/opening\") or null"; }
    static nlohmann::json Save(const BoundTimeline& v);
    static bool Load(const nlohmann::json& j, BoundTimeline& v, FieldContext& context);
    static void BindName(BoundTimeline&, const std::string&) {}
};

// Plays a timeline on the scene, in the frame's Update step with the game's frame time. Keys that happen
// once fire when play reaches their time, every key a frame steps over in time order (tracks in file order
// among keys of one time); transforms and fades are sampled at the time reached. At the end play stops and
// everything stays as the last keys left it. Skipping to the end fires, in order, every key not yet fired
// except sounds (a film skipped through is not heard all at once), and leaves the samples at their end.
class TimelinePlayer final : public Component {
public:
    static constexpr int kLivePriority = 100;   // a camera key's camera
    static constexpr int kRestingPriority = 0;  // the track's other cameras

    BoundTimeline timeline;    // what plays (content/timelines/NAME.json), its paths resolved in this scene
    bool playOnEnable = true;  // starts whenever it becomes live

    static const FieldTable& Fields();

    // Plays from the start: keys at time 0 fire at once.
    void Play();
    // Stops where it is; nothing more fires until the next Play.
    void Stop();
    // Jumps to the end: fires what is left (sounds excepted) and stops.
    void SkipToEnd();
    bool IsPlaying() const { return _playing; }
    // Seconds into the timeline.
    float Time() const { return _time; }
    float Duration() const;

    // Code-built scenes: binds `asset` with paths from this player's node; false with `errors` when a path
    // fails.
    bool SetTimeline(AssetRef<Timeline> asset, std::string& errors);

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    // Fires the keys up to `until` (all of them when until is past the end), in time order.
    void FireUpTo(float until, bool withSounds);
    void FireKey(std::size_t track, std::size_t key, bool withSounds);
    void Sample(float time);

    float _time = 0.0f;              // seconds into the timeline
    bool _playing = false;           // advancing each frame
    std::vector<std::size_t> _next;  // per track: the first key not yet fired
};

}  // namespace engine
