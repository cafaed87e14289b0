// SPDX-License-Identifier: MIT
#include "engine/platform/GlDriverWarmup.h"

#include <cstdlib>
#include <string_view>
#include <thread>

#if defined(GP_HAVE_X11)
#include <X11/Xlib.h>
#include <dlfcn.h>
#endif

namespace engine {

#if defined(GP_HAVE_X11)
namespace {
// SDL on Linux picks X11 unless told otherwise; a Wayland or headless video driver would not use a GLX
// driver loaded for X.
bool SdlWillUseX11() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return false;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return !driver || !*driver || std::string_view(driver) == "x11";
}
}  // namespace

struct GlDriverWarmup::Impl {
    std::thread thread;
    Display* display = nullptr;  // the thread's own connection, closed by Finish
    void* gl = nullptr;          // libGL, held until Finish

    void Load() {
        display = XOpenDisplay(nullptr);
        if (!display) return;
        gl = dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!gl) return;
        // The first GLX call on a display sets up its screen: the vendor library, then the driver with
        // everything it links, which stays mapped as long as any display holds it.
        using QueryExtensions = const char* (*)(Display*, int);
        if (auto query = reinterpret_cast<QueryExtensions>(dlsym(gl, "glXQueryExtensionsString")))
            query(display, DefaultScreen(display));
    }
};

GlDriverWarmup::GlDriverWarmup() {
    if (!SdlWillUseX11()) return;
    // Two threads speak to X from here on (SDL makes the same call; only the first one counts).
    if (!XInitThreads()) return;
    _impl = std::make_unique<Impl>();
    Impl* impl = _impl.get();
    impl->thread = std::thread([impl] { impl->Load(); });
}

bool GlDriverWarmup::Started() const {
    return _impl != nullptr;
}

void GlDriverWarmup::Finish() {
    if (!_impl) return;
    if (_impl->thread.joinable()) _impl->thread.join();
    if (_impl->display) XCloseDisplay(_impl->display);
    if (_impl->gl) dlclose(_impl->gl);
    _impl.reset();
}
#else
struct GlDriverWarmup::Impl {};

GlDriverWarmup::GlDriverWarmup() = default;

bool GlDriverWarmup::Started() const {
    return false;
}

void GlDriverWarmup::Finish() {}
#endif

GlDriverWarmup::~GlDriverWarmup() {
    Finish();
}

}  // namespace engine
