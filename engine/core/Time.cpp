// SPDX-License-Identifier: MIT
#include "engine/core/Time.h"

namespace engine {

void Time::Advance(float realSeconds) {
    if (realSeconds < 0.0f) realSeconds = 0.0f;
    _unscaledDeltaTime = realSeconds;
    _deltaTime = realSeconds * _timeScale;
    _realTime += realSeconds;
    _now += _deltaTime;
    ++_frameCount;
}

void Time::Reset() {
    _now = 0.0f;
    _deltaTime = 0.0f;
    _unscaledDeltaTime = 0.0f;
    _realTime = 0.0f;
    _timeScale = 1.0f;
    _frameCount = 0;
}

}  // namespace engine
