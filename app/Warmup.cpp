// SPDX-License-Identifier: MIT
#include "app/Warmup.h"

#include <string>

#include "engine/audio/SoundClip.h"
#include "engine/scene/Assets.h"
#include "engine/ui/Font.h"

namespace app {

StartupWarmup::StartupWarmup(bool text) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A browser build without threads loads each asset when it is first wanted instead.
    (void)text;
    return;
#endif
    _threads.emplace_back([this] {
        for (const std::string& name : engine::Assets::ContentNames<engine::SoundClip>()) {
            if (_stop) break;
            std::string error;
            engine::Assets::Get<engine::SoundClip>(name, error);
        }
    });
    if (text) _threads.emplace_back([] { engine::Font::Default(); });
}

StartupWarmup::~StartupWarmup() {
    _stop = true;
    for (std::thread& thread : _threads) thread.join();
}

}  // namespace app
