// SPDX-License-Identifier: MIT
#pragma once
#include "engine/flow/Tween.h"

namespace engine {
class AudioSource;

namespace tween {
// Fades `source`'s volume from where it is to `to` over `duration` seconds (the radio's cross-fades). A
// source faded to 0 keeps playing, silent. The default ease is linear, as a volume fade should be.
TweenHandle Volume(AudioSource& source, float to, float duration);
}  // namespace tween
}  // namespace engine
