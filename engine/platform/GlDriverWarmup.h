// SPDX-License-Identifier: MIT
#pragma once
#include <memory>

namespace engine {

// Loads the GL driver on a thread of its own while the window system starts up. On a desktop with X11 and a
// GL that is loaded at run time (Mesa's software rasteriser loads and relocates tens of megabytes of driver
// and LLVM), opening the first window waits mostly for that; begun first, it runs beside SDL's own start,
// and the window's context finds the driver in memory. Where it cannot help (no X display, the browser, a
// build without X11) it does nothing, and a warm-up that fails costs nothing but its thread: the window
// loads the driver as it always would.
class GlDriverWarmup {
public:
    // Starts the thread (or nothing).
    GlDriverWarmup();
    // Waits for the thread and lets go of its display.
    ~GlDriverWarmup();
    GlDriverWarmup(const GlDriverWarmup&) = delete;
    GlDriverWarmup& operator=(const GlDriverWarmup&) = delete;

    // Whether a thread was started (an X display to reach and a GL to load).
    bool Started() const;
    // Waits for the thread, then closes its display; once the window holds its own context the driver stays
    // loaded. Called again, nothing.
    void Finish();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
