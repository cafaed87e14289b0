// SPDX-License-Identifier: MIT
#pragma once
#include <atomic>
#include <thread>
#include <vector>

namespace app {

// Makes what the first frames may need on threads of its own while the window opens and the first scene
// loads. Sounds, in a run that is heard, when the sound cache lacks them (a first start, or an edited recipe
// or synth): the cache keeps them for every later start, and a scene that asks for a sound still being
// rendered waits for it rather than rendering it twice. A run that is not heard (headless, --mute) leaves
// each sound to the scene that asks for it. Windowed, the font's atlas. Errors are left to whoever uses the
// asset, where they name the scene field too.
class StartupWarmup {
public:
    StartupWarmup(bool sounds, bool text);
    // Stops after the asset in hand and waits for the threads.
    ~StartupWarmup();
    StartupWarmup(const StartupWarmup&) = delete;
    StartupWarmup& operator=(const StartupWarmup&) = delete;

private:
    std::atomic<bool> _stop{false};
    std::vector<std::thread> _threads;
};

}  // namespace app
