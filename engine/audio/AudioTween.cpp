// SPDX-License-Identifier: MIT
#include "engine/audio/AudioTween.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/Scene.h"

namespace engine::tween {

// Builds a linear float tween whose getter and setter capture the source by pointer, which must be
// valid whenever either runs.
TweenHandle Volume(AudioSource& source, float to, float duration) {
    AudioSource* s = &source;
    return Float(source.GetScene(), source, [s] { return s->volume; }, [s](float v) { s->volume = v; }, to, duration)
        .SetEase(Ease::Linear);
}

}  // namespace engine::tween
