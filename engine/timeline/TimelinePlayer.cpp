// SPDX-License-Identifier: MIT
#include "engine/timeline/TimelinePlayer.h"

#include <algorithm>
#include <tuple>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/render/CameraBrain.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiText.h"

namespace engine {
namespace {
using Kind = TimelineTrack::Kind;

// Puts the timeline's file and the key's place in front of every error of the scene's context.
class TimelineContext final : public FieldContext {
public:
    // Keeps references only, so the outer context and the timeline must outlive it. Bind holds it
    // on the stack for one call.
    TimelineContext(FieldContext& outer, const Timeline& timeline) : _outer(outer), _timeline(timeline) {}
    Node* FindNode(std::string_view path) override { return _outer.FindNode(path); }
    void Error(std::string message) override {
        _outer.Error("timeline " + _timeline.file + ":" + QuotePointer(_place) + ": " + message);
        // Remembered here so that Bind can go through the remaining tracks and ask once at the
        // end.
        _failed = true;
    }
    void PushPlace(std::string_view token) override {
        // Stores the length to cut back to. With the place at "/tracks/3", pushing "node" stores 9
        // and gives "/tracks/3/node"; PopPlace then shortens it to 9 characters again.
        _marks.push_back(_place.size());
        _place += "/" + PointerToken(token);
    }
    void PopPlace() override {
        if (_marks.empty()) return;
        _place.resize(_marks.back());
        _marks.pop_back();
    }
    void At(const std::string& place) {
        _place = place;
        // The marks are lengths within the old place and mean nothing in the new one.
        _marks.clear();
    }
    bool Failed() const { return _failed; }

private:
    FieldContext& _outer;
    const Timeline& _timeline;
    std::string _place;
    std::vector<std::size_t> _marks;
    bool _failed = false;
};

// Paths from a node of a scene built by code: absolute, or below the node ("." is the node itself).
class NodeContext final : public FieldContext {
public:
    NodeContext(Node& base, std::string& errors) : _base(base), _errors(errors) {}
    Node* FindNode(std::string_view path) override {
        if (path == ".") return &_base;
        if (!path.empty() && path.front() == '/') return _base.GetScene().Find(path);
        return _base.FindChild(path);
    }
    void Error(std::string message) override { _errors += (_errors.empty() ? "" : "\n") + message; }

private:
    Node& _base;
    std::string& _errors;
};

// Finds the component a track acts on and returns it as the base type, which FireKey and Sample
// cast back according to the track's kind. When the node has none, the error is placed at the
// track's "node" and the null result is discarded along with the whole binding.
template <class T>
Component* Need(TimelineContext& context, Node& node, const char* what) {
    if (T* found = node.GetComponent<T>()) return found;
    context.PushPlace("node");
    context.Error("expected a node with " + std::string(what) + ", found " + QuoteText(node.Path(), 200) +
                  ", which has none");
    context.PopPlace();
    return nullptr;
}

// Eased progress between two keys' times.
float Between(float from, float to, float time, Ease ease) {
    // Equal times would divide by zero; 1 selects the later value. Otherwise, from 2 to 4 at time
    // 3 the ease is given 0.5.
    if (to <= from) return 1.0f;
    return ApplyEase(ease, std::clamp((time - from) / (to - from), 0.0f, 1.0f));
}
}  // namespace

// Looks up the nodes, components, cameras and signals a timeline names, so that play works from
// stored targets instead of paths. The result is built in a local list and kept only if nothing
// failed; after a failure, or with no asset, the player has no timeline and no tracks. The list
// runs parallel to the asset's tracks, and cameras and signals run parallel to a track's keys,
// since FireKey and Sample use the same indices for both.
bool BoundTimeline::Bind(AssetRef<Timeline> asset, FieldContext& outer) {
    timeline = nullptr;
    tracks.clear();
    if (!asset) return true;
    TimelineContext context(outer, *asset);
    std::vector<Track> bound(asset->tracks.size());
    for (std::size_t t = 0; t < asset->tracks.size(); ++t) {
        const TimelineTrack& track = asset->tracks[t];
        Track& out = bound[t];
        context.At(track.place);
        if (track.kind != Kind::Signal) {
            Node* node = context.FindNode(track.node);
            if (!node) {
                context.PushPlace("node");
                context.Error("expected a node path, found " + FoundText(track.node) +
                              ", which names no node");
                context.PopPlace();
                // Only this track is given up; the later ones are still checked, so one call
                // reports problems across the timeline.
                continue;
            }
            out.node = node;
            switch (track.kind) {
                case Kind::Animation:
                    out.target = Need<Animator>(context, *node, "an Animator");
                    break;
                case Kind::Camera:
                    out.target = Need<CameraBrain>(context, *node, "a CameraBrain");
                    break;
                case Kind::Audio:
                    out.target = Need<AudioSource>(context, *node, "an AudioSource");
                    break;
                case Kind::Text:
                    out.target = Need<UiText>(context, *node, "a UiText");
                    break;
                case Kind::Fade:
                    out.target = Need<UiGraphic>(context, *node, "a UiImage or UiText");
                    break;
                // Activation and transform tracks act on the node itself and need no component.
                default:
                    break;
            }
        }
        for (std::size_t k = 0; k < track.keys.size(); ++k) {
            const TimelineKey& key = track.keys[k];
            context.At(track.place + "/keys/" + std::to_string(k));
            if (track.kind == Kind::Camera) {
                Node* node = context.FindNode(key.node);
                VirtualCamera* camera = node ? node->GetComponent<VirtualCamera>() : nullptr;
                if (!camera) {
                    context.PushPlace("camera");
                    context.Error("expected the path of a node with a VirtualCamera, found " +
                                  FoundText(key.node) +
                                  (node ? ", which has none" : ", which names no node"));
                    context.PopPlace();
                }
                // Added even when null, to keep cameras[k] in step with keys[k]. A null one has
                // already made the bind fail.
                out.cameras.emplace_back(camera);
            } else if (track.kind == Kind::Signal) {
                // Puts the key into the JSON form that binding fields are loaded from, so signals
                // go through the same loader and report errors through this context.
                const nlohmann::json binding{{"node", key.node}, {"call", key.call}};
                Binding signal;
                signal.SetFieldName("timeline");
                FieldTraits<Binding>::Load(binding, signal, context);
                out.signals.push_back(std::move(signal));
            }
        }
    }
    if (context.Failed()) return false;
    timeline = std::move(asset);
    tracks = std::move(bound);
    return true;
}

// Only the asset's name is written, or null without a timeline. Load binds the nodes again from
// that name.
nlohmann::json FieldTraits<BoundTimeline>::Save(const BoundTimeline& v) {
    if (!v.timeline) return nullptr;
    return v.timeline->name;
}

// Null unbinds and succeeds. A value of the wrong type or an asset that cannot be loaded returns
// before Bind, so v keeps its binding; a timeline that loads but does not fit the scene clears it.
bool FieldTraits<BoundTimeline>::Load(const nlohmann::json& j, BoundTimeline& v, FieldContext& context) {
    if (j.is_null()) return v.Bind(nullptr, context);
    if (!j.is_string()) {
        context.Error("expected " + Expected() + ", found " + FoundText(j));
        return false;
    }
    std::string error;
    AssetRef<Timeline> asset = Assets::Get<Timeline>(j.get<std::string>(), error);
    if (!asset) {
        context.Error("expected " + Expected() + ", found " + FoundText(j) + ": " + QuoteErrors(error));
        return false;
    }
    return v.Bind(std::move(asset), context);
}

const FieldTable& TimelinePlayer::Fields() {
    static const FieldTable table = FieldTable::Of<TimelinePlayer>()
                                        .Config("timeline", &TimelinePlayer::timeline)
                                        .Config("playOnEnable", &TimelinePlayer::playOnEnable)
                                        .State("time", &TimelinePlayer::_time)
                                        .State("playing", &TimelinePlayer::_playing)
                                        .Operation("Play", &TimelinePlayer::Play)
                                        .Operation("Stop", &TimelinePlayer::Stop)
                                        .Operation("SkipToEnd", &TimelinePlayer::SkipToEnd)
                                        .Build();
    return table;
}

// Binds from code, with paths resolved from this player's node and messages appended to errors. It
// does not start play; Play does that and sizes _next for the new tracks.
bool TimelinePlayer::SetTimeline(AssetRef<Timeline> asset, std::string& errors) {
    NodeContext context(GetNode(), errors);
    return timeline.Bind(std::move(asset), context);
}

float TimelinePlayer::Duration() const {
    return timeline.timeline ? timeline.timeline->duration : 0.0f;
}

void TimelinePlayer::OnEnable() {
    if (playOnEnable) Play();
}

// Starts over from 0, even in the middle of play. _next holds for each track the index of its
// first unfired key, so zeros make every discrete key due again.
void TimelinePlayer::Play() {
    _time = 0.0f;
    _next.assign(timeline.tracks.size(), 0);
    _playing = static_cast<bool>(timeline.timeline);
    if (!_playing) return;
    // Keys at 0 and the first sampled pose take effect at once, before the first OnUpdate moves
    // the time on.
    FireUpTo(0.0f, true);
    Sample(0.0f);
    if (Duration() <= 0.0f) _playing = false;
}

// Halts where it is: the time, the fired keys and the scene stay as they are. A later Play begins
// at 0 and does not resume.
void TimelinePlayer::Stop() {
    _playing = false;
}

// Brings the scene to the timeline's end. Discrete keys that have not fired go off in time order,
// signals included but sounds left out, and sampled tracks take their final values. Called at 4 s
// of an 8 s timeline, it does not repeat the keys fired up to then.
void TimelinePlayer::SkipToEnd() {
    if (!timeline.timeline) return;
    // A player that was not started yet has no entries here; zeros mark all its keys as unfired.
    if (_next.size() != timeline.tracks.size()) _next.assign(timeline.tracks.size(), 0);
    // Cleared before the keys fire, so that a signal which starts play again is not overruled.
    _playing = false;
    _time = Duration();
    FireUpTo(_time, false);
    Sample(_time);
}

void TimelinePlayer::OnUpdate() {
    if (!_playing) return;
    // Capped so that the last frame lands exactly on the end: from 7.99 with a step of 0.02 and a
    // duration of 8, the time becomes 8. Keys at the very end are then due.
    _time = std::min(_time + Time::DeltaTime(), Duration());
    const bool ended = _time >= Duration();
    FireUpTo(_time, true);
    Sample(_time);
    if (ended) _playing = false;
}

// Fires the discrete keys up to and including `until` that have not fired yet. They are collected
// before the first one runs, because a signal may call back into this player and change _next.
void TimelinePlayer::FireUpTo(float until, bool withSounds) {
    const Timeline& data = *timeline.timeline;
    // Every key due, across tracks, in time order; among keys of one time the file's order holds.
    std::vector<std::tuple<float, std::size_t, std::size_t>> due;
    for (std::size_t t = 0; t < data.tracks.size(); ++t) {
        const TimelineTrack& track = data.tracks[t];
        if (!track.IsDiscrete()) continue;
        for (std::size_t k = _next[t]; k < track.keys.size() && track.keys[k].time <= until; ++k) {
            due.emplace_back(track.keys[k].time, t, k);
        }
    }
    // Tuples compare by time, then track, then key, so for equal times track 0 goes before track
    // 2.
    std::stable_sort(due.begin(), due.end());
    for (const auto& [time, t, k] : due) {
        // A key may have stopped or restarted play (a signal): what was due before that stays unfired.
        if (_next.size() != data.tracks.size() || _next[t] != k) break;
        // Moved on before the key fires. A signal that calls SkipToEnd then finds this key done
        // and does not fire it again, and one that calls Play has its fresh _next left alone.
        _next[t] = k + 1;
        FireKey(t, k, withSounds);
    }
}

// Carries out one discrete key. The casts are unchecked and rely on Bind having stored a component
// that matches the track's kind.
void TimelinePlayer::FireKey(std::size_t t, std::size_t k, bool withSounds) {
    const TimelineTrack& track = timeline.timeline->tracks[t];
    const TimelineKey& key = track.keys[k];
    const BoundTimeline::Track& bound = timeline.tracks[t];
    switch (track.kind) {
        case Kind::Activation:
            bound.node->SetActive(key.active);
            break;
        case Kind::Animation: {
            auto& animator = static_cast<Animator&>(*bound.target);
            // The loader lets a key name just one parameter, so the name that is not empty decides
            // the call.
            if (!key.trigger.empty())
                animator.SetTrigger(key.trigger);
            else if (!key.boolName.empty())
                animator.SetBool(key.boolName, key.value != 0.0f);
            else
                animator.SetFloat(key.floatName, key.value);
            break;
        }
        case Kind::Camera: {
            auto& brain = static_cast<CameraBrain&>(*bound.target);
            brain.defaultBlend = key.blend;
            // All cameras of the track go to rest before this key's camera is raised. The order
            // matters when several keys name the same camera, which would otherwise be lowered
            // again.
            for (const auto& camera : bound.cameras) {
                if (VirtualCamera* c = camera.Get()) c->priority = kRestingPriority;
            }
            bound.cameras[k]->priority = kLivePriority;
            break;
        }
        case Kind::Audio: {
            // SkipToEnd passes false here; otherwise the sounds of all remaining keys would start
            // together.
            if (!withSounds) break;
            auto& source = static_cast<AudioSource&>(*bound.target);
            // A key without a clip plays whatever the source holds, which may be the clip of an
            // earlier key.
            if (key.clip) source.clip = key.clip;
            source.volume = key.volume;
            source.Play();
            break;
        }
        case Kind::Text:
            static_cast<UiText&>(*bound.target).text = key.text;
            break;
        case Kind::Signal:
            bound.signals[k].Invoke();
            break;
        case Kind::Transform:
        case Kind::Fade:
            break;
    }
}

// Sets transform and fade tracks to their values at `time`. The values come from the keys alone
// and not from the previous frame, so a jump to the end needs no steps in between.
void TimelinePlayer::Sample(float time) {
    const Timeline& data = *timeline.timeline;
    for (std::size_t t = 0; t < data.tracks.size(); ++t) {
        const TimelineTrack& track = data.tracks[t];
        if (track.IsDiscrete()) continue;
        const BoundTimeline::Track& bound = timeline.tracks[t];
        // The keys either side of `time` among those that hold the value.
        auto sample = [&](auto has, auto value, auto mix) {
            // Keys without the value are passed over, so position and rotation run independently.
            // With positions at 0 and 4 and a key at 2 that only turns, a linear track is halfway
            // between the two positions at 2.
            const TimelineKey* before = nullptr;
            const TimelineKey* after = nullptr;
            for (const TimelineKey& key : track.keys) {
                if (!has(key)) continue;
                if (key.time <= time) before = &key;
                // A key exactly at `time` becomes both neighbours, and Between then returns 1.
                if (key.time >= time && !after) after = &key;
            }
            // Happens only when no key holds the value; a track that just moves its node leaves
            // the rotation alone.
            if (!before && !after) return false;
            // Ahead of the first key or past the last, the one neighbour stands in for both, which
            // holds its value.
            if (!before) before = after;
            if (!after) after = before;
            mix(value(*before), value(*after), Between(before->time, after->time, time, track.ease));
            return true;
        };
        if (track.kind == Kind::Fade) {
            auto& graphic = static_cast<UiGraphic&>(*bound.target);
            // Only the alpha is written, so the graphic keeps its colour. From 1 to 0 at an eased
            // 0.25, it becomes 0.75.
            sample([](const TimelineKey&) { return true; }, [](const TimelineKey& k) { return k.value; },
                   [&](float a, float b, float f) { graphic.color.a = a + (b - a) * f; });
            continue;
        }
        Transform& transform = bound.node->GetTransform();
        sample([](const TimelineKey& k) { return k.hasPosition; },
               [](const TimelineKey& k) { return k.position; },
               [&](Vec3 a, Vec3 b, float f) { transform.SetLocalPosition(a + (b - a) * f); });
        // Rotations are blended with slerp, which follows the arc between them at an even rate; a
        // straight mix as used for positions would not.
        sample([](const TimelineKey& k) { return k.hasRotation; },
               [](const TimelineKey& k) { return k.rotation; },
               [&](Quat a, Quat b, float f) { transform.SetLocalRotation(glm::slerp(a, b, f)); });
    }
}

}  // namespace engine
