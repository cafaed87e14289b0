// SPDX-License-Identifier: MIT
#include "app/Warmup.h"

#include <fstream>
#include <iterator>
#include <string>

#include "engine/audio/SoundCache.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/Paths.h"
#include "engine/scene/Assets.h"
#include "engine/ui/Font.h"

namespace app {
namespace {
// Warms the sound cache and the default font on background threads that the constructor starts and
// the destructor joins. The sound thread walks the clip names, skips those the cache already holds
// for the current recipe text, and loads the rest.
bool Cached(const engine::SoundCache& cache, const std::string& name) {
    std::ifstream in(engine::Paths::ContentDir() / (name + ".json"), std::ios::binary);
    // An unreadable recipe counts as not cached, so the clip is still requested and its error
    // dropped here.
    if (!in) return false;
    const std::string recipe((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return cache.Holds(name, recipe);
}
}  // namespace

StartupWarmup::StartupWarmup(bool sounds, bool text) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A browser build without threads loads each asset when it is first wanted instead.
    (void)sounds;
    (void)text;
    return;
#endif
    if (sounds) {
        _threads.emplace_back([this] {
            const engine::SoundCache cache;
            for (const std::string& name : engine::Assets::ContentNames<engine::SoundClip>()) {
                // Checked between clips only, so a clip being loaded is finished before the thread
                // ends.
                if (_stop) break;
                if (Cached(cache, name)) continue;
                std::string error;
                engine::Assets::Get<engine::SoundClip>(name, error);
            }
        });
    }
    if (text) _threads.emplace_back([] { engine::Font::Default(); });
}

StartupWarmup::~StartupWarmup() {
    _stop = true;
    for (std::thread& thread : _threads) thread.join();
}

}  // namespace app
