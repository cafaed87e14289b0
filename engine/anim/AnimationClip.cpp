// SPDX-License-Identifier: MIT
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace engine {
namespace {
// Index of the last key at or before `time` (0 when time is before the first).
template <class Key>
std::size_t KeyBefore(const std::vector<Key>& keys, float time) {
    const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                        [](float t, const Key& key) { return t < key.time; });
    return after == keys.begin() ? 0 : static_cast<std::size_t>(after - keys.begin()) - 1;
}

// The value of a key track at `time`: held before the first key and after the last, stepped or blended
// between two keys by `blend`.
template <class KeyT, class V, class Blend>
V SampleTrack(const std::vector<KeyT>& keys, float time, V fallback, Interpolation interpolation, Blend blend) {
    if (keys.empty()) return fallback;
    const std::size_t i = KeyBefore(keys, time);
    if (i + 1 >= keys.size() || time <= keys[i].time) return keys[i].value;
    if (interpolation == Interpolation::Step) return keys[i].value;
    const float span = keys[i + 1].time - keys[i].time;
    const float f = span > 0.0f ? (time - keys[i].time) / span : 1.0f;
    return blend(keys[i].value, keys[i + 1].value, f);
}
}  // namespace

Vec3 AnimationClip::Sample(const std::vector<Vec3Key>& keys, float time, Vec3 fallback) const {
    return SampleTrack(keys, time, fallback, interpolation, [](Vec3 a, Vec3 b, float f) { return glm::mix(a, b, f); });
}

Quat AnimationClip::Sample(const std::vector<QuatKey>& keys, float time, Quat fallback) const {
    return SampleTrack(keys, time, fallback, interpolation, [](Quat a, Quat b, float f) { return glm::slerp(a, b, f); });
}

float AnimationClip::Sample(const std::vector<FloatKey>& keys, float time, float fallback) const {
    return SampleTrack(keys, time, fallback, interpolation, [](float a, float b, float f) { return a + (b - a) * f; });
}

void AnimationClip::RegisterAssetKind() {
    Assets::RegisterKind<AnimationClip>("animation clip", &AnimationClip::Load, ".clip.json", "anim");
}

}  // namespace engine
