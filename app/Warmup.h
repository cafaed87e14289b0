// SPDX-License-Identifier: MIT
#pragma once
#include <atomic>
#include <thread>
#include <vector>

namespace app {

// Loads what the first frames need on threads of its own while the window opens and the first scene loads:
// every sound (the radio's songs take a twentieth of a second each to render) and, windowed, the font's
// atlas. A scene that asks for a sound still being rendered waits for it; one not yet begun it renders
// itself. Errors are left to whoever uses the asset, where they name the scene field too.
class StartupWarmup {
public:
    explicit StartupWarmup(bool text);
    // Stops after the asset in hand and waits for the threads.
    ~StartupWarmup();
    StartupWarmup(const StartupWarmup&) = delete;
    StartupWarmup& operator=(const StartupWarmup&) = delete;

private:
    std::atomic<bool> _stop{false};
    std::vector<std::thread> _threads;
};

}  // namespace app
