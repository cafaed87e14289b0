// SPDX-License-Identifier: MIT
#include <string>

#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"

namespace engine {

// Binds, samples, mixes and writes the blend-shape weights that a controller's clips animate, in
// parallel with the bone slots. BindBlendShapes gives each distinct pair of renderer and shape
// index one slot and sizes the weights of the working poses to match. The other methods then go by
// slot: sampling fills a pose from one clip, mixing blends one pose into another, and writing
// hands the final weights to the renderers. Bind must have set _bound and resized the poses' bone
// arrays separately, as only weights are sized here.
void Animator::BindBlendShapes() {
    const AnimatorController& bound = *_bound;
    // A weight keeps the rest value it had when first bound, whatever a previous controller left it at.
    std::vector<ShapeSlot> oldShapes = std::move(_shapes);
    std::vector<float> oldRest = std::move(_shapeRest);
    _shapes.clear();
    _shapeRest.clear();
    _shapeTrackSlots.clear();
    _clipShapeStart.clear();
    for (const auto& clip : bound.clips) {
        // Same flattened layout as the bone tracks: clips with 2 and 4 shape tracks start at 0 and
        // 2.
        _clipShapeStart.push_back(static_cast<int>(_shapeTrackSlots.size()));
        for (const BlendShapeTrack& track : clip->blendShapeTracks) {
            Node* node = GetNode().FindChild(track.renderer);
            MeshRenderer* renderer = node ? node->GetComponent<MeshRenderer>() : nullptr;
            // Path and index together, so two missing shapes of one renderer are each reported
            // once.
            const std::string key = track.renderer + "#" + std::to_string(track.index);
            // The null test comes first, as the count can only be asked of a renderer that was
            // found.
            if (!renderer || track.index >= renderer->BlendShapeCount()) {
                if (FirstReport(Problem::MissingBone, key)) {
                    Warn("clip \"" + clip->name + "\" animates blend shape " + std::to_string(track.index) +
                         " of \"" + track.renderer + "\", " +
                         (renderer ? "whose model has no such blend shape"
                                   : "which is not a node with a MeshRenderer below this node") +
                         "; that track is left out");
                }
                // Holds the track's place, so that start + k still finds the right entry for the
                // tracks after it.
                _shapeTrackSlots.push_back(-1);
                continue;
            }
            // Clips that key the same shape of the same renderer share a slot, so their weights
            // can be blended with each other.
            int slot = -1;
            for (std::size_t i = 0; i < _shapes.size(); ++i) {
                if (_shapes[i].renderer.Get() == renderer && _shapes[i].index == track.index)
                    slot = static_cast<int>(i);
            }
            if (slot < 0) {
                slot = static_cast<int>(_shapes.size());
                // The live weight counts only for a shape not bound before; otherwise the earlier
                // rest value replaces it below, since the live one may be left over from
                // animation.
                float rest = renderer->GetBlendShapeWeight(track.index);
                for (std::size_t j = 0; j < oldShapes.size(); ++j) {
                    if (oldShapes[j].renderer.Get() == renderer && oldShapes[j].index == track.index)
                        rest = oldRest[j];
                }
                _shapes.push_back({Ref<MeshRenderer>(renderer), track.index});
                _shapeRest.push_back(rest);
            }
            _shapeTrackSlots.push_back(slot);
        }
    }
    const std::size_t count = _shapes.size();
    _pose.weights.resize(count);
    _layerPose.weights.resize(count);
    _nextPose.weights.resize(count);
    // With 5 shape slots, layer 2's slot 1 is entry 11. A slot is marked if any state of the layer
    // has a clip that keys it.
    _shapeLayerMask.assign(bound.layers.size() * count, 0);
    for (std::size_t layer = 0; layer < bound.layers.size(); ++layer) {
        for (const AnimatorState& state : bound.layers[layer].states) {
            if (state.clip < 0) continue;
            const auto& clip = *bound.clips[static_cast<std::size_t>(state.clip)];
            const int start = _clipShapeStart[static_cast<std::size_t>(state.clip)];
            for (std::size_t k = 0; k < clip.blendShapeTracks.size(); ++k) {
                const int slot = _shapeTrackSlots[static_cast<std::size_t>(start) + k];
                if (slot >= 0) _shapeLayerMask[layer * count + static_cast<std::size_t>(slot)] = 1;
            }
        }
    }
}

// Touches only the slots this clip keys, so the caller must have filled out.weights beforehand;
// the others keep what they held.
void Animator::SampleBlendShapes(int clipIndex, float time, Pose& out) const {
    const AnimationClip& clip = *_bound->clips[static_cast<std::size_t>(clipIndex)];
    const auto start = static_cast<std::size_t>(_clipShapeStart[static_cast<std::size_t>(clipIndex)]);
    for (std::size_t k = 0; k < clip.blendShapeTracks.size(); ++k) {
        const int slot = _shapeTrackSlots[start + k];
        if (slot < 0) continue;
        const auto s = static_cast<std::size_t>(slot);
        // The slot's present weight goes into the sampling as well, so it has to be a meaningful
        // value already.
        out.weights[s] = clip.Sample(clip.blendShapeTracks[k].weights, time, out.weights[s]);
    }
}

void Animator::MixBlendShapes(const Pose& from, float weight, const char* layerMask, Pose& into) const {
    for (std::size_t i = 0; i < _shapes.size(); ++i) {
        if (layerMask && !layerMask[i]) continue;
        into.weights[i] += (from.weights[i] - into.weights[i]) * weight;
    }
}

void Animator::WriteBlendShapes() {
    for (std::size_t i = 0; i < _shapes.size(); ++i) {
        // Looked up anew each time and tested, because the reference may no longer lead to a
        // renderer; its slot stays, so the others keep their indices.
        MeshRenderer* renderer = _shapes[i].renderer.Get();
        // The renderer counts a change only when the weight differs, so a held face costs it nothing.
        if (renderer) renderer->SetBlendShapeWeight(_shapes[i].index, _pose.weights[i]);
    }
}

}  // namespace engine
