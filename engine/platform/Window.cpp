// SPDX-License-Identifier: MIT
#include "engine/platform/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#endif

#include "engine/core/Haptics.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformHaptics.h"

namespace engine {

// Opens an SDL window with a GL context and translates SDL's event queue into input events for the
// game. Open builds everything in order (SDL, window, context, input sizes, haptics) and the
// destructor takes it down in reverse, also after an Open that failed halfway. PollEvents is the
// centre: it applies the pointer lock the game asked for, then drains SDL's queue into
// Input::Current(). The held mouse button, the fingers that are down and their last positions are
// remembered between calls, so that a press the system takes away can be cancelled where it was.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    SDL_GameController* pad = nullptr;
    Uint64 lastCounter = 0;
    std::unique_ptr<PlatformHaptics> haptics;  // installed while the window is open
};

namespace {
// Under the leak checker the GL driver, which Mesa loads at run time and unloads again before the check at
// exit, keeps its few never-freed bytes reported with no library to name (or to suppress). Held loaded to the
// end, they carry the driver's name and the suppressions of the sanitizer build apply.
void HoldGlDriverForLeakCheck() {
#if defined(__SANITIZE_ADDRESS__)
    // RTLD_NOLOAD finds a driver only if it is already in memory, and RTLD_NODELETE pins it there.
    // The handle itself is not needed afterwards, so dlclose just gives back this extra reference.
    for (const char* driver : {"swrast_dri.so", "libgallium_dri.so"}) {
        const std::string path = std::string("/usr/lib/x86_64-linux-gnu/dri/") + driver;
        if (void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(handle);
    }
#endif
}

// SDL measures from the top left; the engine's screen origin is the bottom left.
Vec2 ToScreen(SDL_Window* window, int x, int y) {
    // Mouse positions come in window points, which differ from drawable pixels on a high-DPI
    // display. With a 1280x720 window and a 2560x1440 drawable, the point (100, 50) scales to
    // (200, 100) and flips to (200, 1340). A window of zero size keeps a scale of 1 instead of
    // dividing by zero.
    int w = 0;
    int h = 0;
    int pw = 0;
    int ph = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &pw, &ph);
    const float sx = w > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1.0f;
    const float sy = h > 0 ? static_cast<float>(ph) / static_cast<float>(h) : 1.0f;
    return {static_cast<float>(x) * sx, static_cast<float>(ph) - static_cast<float>(y) * sy};
}
}  // namespace

std::unique_ptr<Window> Window::Open(const WindowConfig& config, std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        error = std::string("platform: SDL cannot start: ") + SDL_GetError();
        return nullptr;
    }
    // SDL's own translation between touch and mouse is off because PollEvents does it. Left on, a
    // finger would also arrive as a mouse button and the pointer press would be queued twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
#if defined(__EMSCRIPTEN__)
    // The browser's WebGL 2 context: OpenGL ES 3.0, the subset the renderer keeps to everywhere.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The constructor is private, so make_unique cannot reach it. From here each early return
    // destroys the half-built window, and the destructor skips whatever is still null.
    auto window = std::unique_ptr<Window>(new Window());
    window->_impl = std::make_unique<Impl>();
    window->_impl->window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                             SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
    if (!window->_impl->window) {
        // The error text is copied before the return, since the destructor makes further SDL calls
        // that could replace it.
        error = std::string("platform: no window: ") + SDL_GetError();
        return nullptr;
    }
    window->_impl->context = SDL_GL_CreateContext(window->_impl->window);
    if (!window->_impl->context) {
        error = std::string("platform: no OpenGL 3.3 context: ") + SDL_GetError();
        return nullptr;
    }
    // The swap interval and the glGetString calls below work on the current context, which
    // SDL_GL_CreateContext has just made current.
    SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);
    HoldGlDriverForLeakCheck();
    Log::Info(std::string("platform: OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
              " on " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    // Frame time is counted from here, so the first TakeFrameTime does not include the time spent
    // opening the window and the context.
    window->_impl->lastCounter = SDL_GetPerformanceCounter();
    Input::Current().SetScreenSize(window->DrawableSize());
    window->TakeScreenDpi();
    window->_impl->haptics = std::make_unique<PlatformHaptics>();
    // Haptics is handed a bare pointer while _impl keeps the ownership, so it has to be
    // uninstalled before the device is destroyed.
    Haptics::Install(window->_impl->haptics.get());
    return window;
}

Window::~Window() {
    if (!_impl) return;
    if (_impl->haptics) {
        // The order matters: the device is uninstalled before it is freed, it and the pad are
        // closed while SDL still runs, and the context goes before the window it was made for.
        Haptics::Install(nullptr);
        _impl->haptics.reset();
    }
    if (_impl->pad) SDL_GameControllerClose(_impl->pad);
    if (_impl->context) SDL_GL_DeleteContext(_impl->context);
    if (_impl->window) SDL_DestroyWindow(_impl->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

void Window::Hide() {
    SDL_HideWindow(_impl->window);
}

// Brings the mouse mode in line with the game's wish first, then handles events until SDL's queue
// is empty. A quit only clears the result, so the events queued behind it are still delivered.
bool Window::PollEvents() {
    Input& input = Input::Current();
    SDL_Event event;
    bool keepRunning = true;
    const Vec2 drawable = DrawableSize();
    // The game asks for pointer lock through the input state (mouse look); the platform applies it here.
    if (input.IsPointerLocked() != _relativeMouse) {
        // The touch is cancelled before the mode changes, because CancelMouseTouch sends touch 0
        // its cancel only while _relativeMouse is still false.
        if (input.IsPointerLocked() && _mouseDown) CancelMouseTouch();
        SetRelativeMouse(input.IsPointerLocked());
    }
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                keepRunning = false;
                break;
            case SDL_WINDOWEVENT:
                // The size is asked for again rather than taken from the event, which carries
                // window points and not drawable pixels.
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) input.SetScreenSize(DrawableSize());
                if (event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) TakeScreenDpi();
                // A window that loses focus loses every held touch and its pointer lock.
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // Cancelling comes first, while _relativeMouse still tells whether touch 0
                    // exists. The lock is then cleared in the input state as well as here;
                    // otherwise the next PollEvents would see the two differ and lock the mouse
                    // again.
                    CancelHeldTouches();
                    input.SetPointerLock(false);
                    SetRelativeMouse(false);
                    QueueFocus(false);
                }
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) QueueFocus(true);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                // The phone took the screen (a call, the home button): the fingers are no longer the game's.
                CancelHeldTouches();
                QueueFocus(false);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                QueueFocus(true);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                InputEvent e;
                e.kind = InputEvent::Kind::Touch;
                // Finger ids start at 1 so that the mouse can be touch 0.
                e.id = static_cast<int>(event.tfinger.fingerId % 1000) + 1;
                // SDL gives finger positions as fractions of the window from the top left. On a
                // 2560x1440 drawable, (0.25, 0.25) becomes (640, 1080) from the bottom left.
                e.position = {event.tfinger.x * drawable.x, (1.0f - event.tfinger.y) * drawable.y};
                e.touchPhase = event.type == SDL_FINGERDOWN ? TouchPhase::Began
                               : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                            : TouchPhase::Moved;
                // A finger the system already took is no longer the game's: its later moves and lift are
                // dropped.
                if (event.type != SDL_FINGERDOWN && !_fingers.contains(e.id)) break;
                if (event.type == SDL_FINGERUP) {
                    _fingers.erase(e.id);
                } else {
                    // The position is kept for CancelHeldTouches, which has no event of its own to
                    // take one from.
                    _fingers[e.id] = e.position;
                }
                input.Queue(e);
                // A finger also presses and releases the primary pointer, but its moves are sent
                // as touch events alone.
                if (event.type != SDL_FINGERMOTION) {
                    InputEvent pointer;
                    pointer.kind = event.type == SDL_FINGERDOWN ? InputEvent::Kind::PointerPress
                                                                : InputEvent::Kind::PointerRelease;
                    pointer.position = e.position;
                    input.Queue(pointer);
                }
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (event.button.button != SDL_BUTTON_LEFT) break;
                const bool down = event.type == SDL_MOUSEBUTTONDOWN;
                // The button coming up after the system took the press (focus lost, pointer locked) ends
                // nothing more.
                if (!down && !_mouseDown) break;
                InputEvent pointer;
                pointer.kind = down ? InputEvent::Kind::PointerPress : InputEvent::Kind::PointerRelease;
                pointer.position = ToScreen(_impl->window, event.button.x, event.button.y);
                _mousePosition = pointer.position;
                input.Queue(pointer);
                // Under pointer lock the button is a pointer press only; touch 0 would have no
                // meaningful place on the screen.
                if (_mouseAsTouch && !_relativeMouse) {
                    InputEvent touch;
                    touch.kind = InputEvent::Kind::Touch;
                    touch.id = 0;
                    touch.touchPhase = down ? TouchPhase::Began : TouchPhase::Ended;
                    touch.position = pointer.position;
                    input.Queue(touch);
                }
                // Set last, as the check above needs the state from before this event to drop a
                // release whose press was cancelled.
                _mouseDown = down;
                break;
            }
            case SDL_MOUSEMOTION: {
                InputEvent delta;
                delta.kind = InputEvent::Kind::PointerDelta;
                // The vertical part is negated to point up: a move of 3 down arrives as yrel 3 and
                // is queued as -3.
                delta.position =
                    Vec2{static_cast<float>(event.motion.xrel), -static_cast<float>(event.motion.yrel)};
                input.Queue(delta);
                // In relative mode the motion is summed for TakeRelativeMotion and the event ends
                // here, so _mousePosition stays where the cursor was before the lock.
                if (_relativeMouse) {
                    _relativeMotion += delta.position;
                    break;
                }
                InputEvent move;
                move.kind = InputEvent::Kind::PointerMove;
                move.position = ToScreen(_impl->window, event.motion.x, event.motion.y);
                _mousePosition = move.position;
                input.Queue(move);
                if (_mouseAsTouch && _mouseDown) {
                    InputEvent touch;
                    touch.kind = InputEvent::Kind::Touch;
                    touch.id = 0;
                    touch.touchPhase = TouchPhase::Moved;
                    touch.position = move.position;
                    input.Queue(touch);
                }
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // A held key makes SDL send repeated key-downs. Dropping them leaves one press and
                // one release for the game, and keeps a held F11 from flipping fullscreen back and
                // forth.
                if (event.key.repeat) break;
                InputEvent key;
                key.kind = InputEvent::Kind::Key;
                key.key = SDL_GetKeyName(event.key.keysym.sym);
                key.down = event.type == SDL_KEYDOWN;
                input.Queue(key);
                if (key.down && event.key.keysym.sym == SDLK_F11) ToggleFullscreen();
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // Only one pad is held at a time. In this event `which` is a device index, as
                // SDL_GameControllerOpen wants, while in the removal event below it is an instance
                // id, hence the different comparison there.
                if (!_impl->pad) _impl->pad = SDL_GameControllerOpen(event.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (_impl->pad && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(_impl->pad)) ==
                                      event.cdevice.which) {
                    SDL_GameControllerClose(_impl->pad);
                    _impl->pad = nullptr;
                    ReleaseGamepad();
                }
                break;
            case SDL_CONTROLLERAXISMOTION: {
                InputEvent axis;
                axis.kind = InputEvent::Kind::GamepadAxis;
                axis.id = event.caxis.axis;
                // SDL's range is -32768 to 32767, so the lowest value would come out just under -1
                // without the limit.
                axis.value = std::max(-1.0f, static_cast<float>(event.caxis.value) / 32767.0f);
                // SDL's sticks point down for positive y; the engine's screen and sticks point up.
                if (axis.id == SDL_CONTROLLER_AXIS_LEFTY || axis.id == SDL_CONTROLLER_AXIS_RIGHTY)
                    axis.value = -axis.value;
                input.Queue(axis);
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                InputEvent button;
                button.kind = InputEvent::Kind::GamepadButton;
                button.id = event.cbutton.button;
                button.down = event.type == SDL_CONTROLLERBUTTONDOWN;
                input.Queue(button);
                break;
            }
            default:
                break;
        }
    }
    return keepRunning;
}

void Window::CancelMouseTouch() {
    Input& input = Input::Current();
    // Touch 0 exists only while the mouse stands in for a finger.
    if (_mouseAsTouch && !_relativeMouse) {
        InputEvent touch;
        touch.kind = InputEvent::Kind::Touch;
        touch.id = 0;
        touch.touchPhase = TouchPhase::Cancelled;
        touch.position = _mousePosition;
        input.Queue(touch);
    }
    // The pointer is cancelled in either mouse mode, unlike touch 0. Clearing _mouseDown
    // afterwards makes PollEvents ignore the button when it finally comes up.
    InputEvent cancel;
    cancel.kind = InputEvent::Kind::PointerCancel;
    input.Queue(cancel);
    _mouseDown = false;
}

void Window::CancelHeldTouches() {
    Input& input = Input::Current();
    // Noted before the map is cleared, because it decides below whether a pointer cancel is due.
    const bool fingersHeld = !_fingers.empty();
    for (const auto& [id, position] : _fingers) {
        InputEvent touch;
        touch.kind = InputEvent::Kind::Touch;
        touch.id = id;
        touch.touchPhase = TouchPhase::Cancelled;
        touch.position = position;
        input.Queue(touch);
    }
    _fingers.clear();
    // CancelMouseTouch queues the pointer cancel itself, so the other branch runs only when
    // fingers alone were held. With nothing held, nothing is queued.
    if (_mouseDown) {
        CancelMouseTouch();
    } else if (fingersHeld) {
        InputEvent cancel;
        cancel.kind = InputEvent::Kind::PointerCancel;
        input.Queue(cancel);
    }
}

void Window::ReleaseGamepad() {
    // A pad pulled out mid-press must not leave a stick deflected or a button held.
    for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis) {
        // Only the kind and the id are filled in; the value here and `down` below stay at
        // InputEvent's defaults, which have to mean centred and released.
        InputEvent e;
        e.kind = InputEvent::Kind::GamepadAxis;
        e.id = axis;
        Input::Current().Queue(e);
    }
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
        InputEvent e;
        e.kind = InputEvent::Kind::GamepadButton;
        e.id = button;
        Input::Current().Queue(e);
    }
}

void Window::TakeScreenDpi() {
    float diagonal = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(_impl->window);
    // A display that reports no density (a virtual screen) leaves it unknown.
    if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0) diagonal = 0.0f;
    // SDL measures in window points; the game's pixels are the drawable's.
    int w = 0;
    int pw = 0;
    SDL_GetWindowSize(_impl->window, &w, nullptr);
    SDL_GL_GetDrawableSize(_impl->window, &pw, nullptr);
    // On a display reporting 96 dpi, a window 1280 points wide with a 2560 pixel drawable has a
    // scale of 2 and passes on 192. An unknown density stays 0 whatever the scale.
    const float scale = w > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1.0f;
    Input::Current().SetScreenDpi(diagonal * scale);
}

void Window::QueueFocus(bool hasFocus) {
    InputEvent focus;
    focus.kind = InputEvent::Kind::Focus;
    focus.down = hasFocus;
    Input::Current().Queue(focus);
}

void Window::SetVsync(bool on) {
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(_impl->window);
}

Vec2 Window::DrawableSize() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(_impl->window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void Window::ToggleFullscreen() {
    // SDL_WINDOW_FULLSCREEN_DESKTOP shares a bit with plain SDL_WINDOW_FULLSCREEN, so either kind
    // of fullscreen counts and is left by the toggle.
    const bool full = (SDL_GetWindowFlags(_impl->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(_impl->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

double Window::TakeFrameTime() {
    const Uint64 now = SDL_GetPerformanceCounter();
    const double seconds =
        static_cast<double>(now - _impl->lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
    // Each call starts the next measurement, so a second caller in the same frame would split the
    // frame time between them.
    _impl->lastCounter = now;
    return seconds;
}

void Window::SetRelativeMouse(bool enabled) {
    _relativeMouse = enabled;
    SDL_SetRelativeMouseMode(enabled ? SDL_TRUE : SDL_FALSE);
}

Vec2 Window::TakeRelativeMotion() {
    // Reading empties the sum, so motion is handed out once and whatever arrives later counts
    // toward the next call.
    const Vec2 motion = _relativeMotion;
    _relativeMotion = Vec2{0.0f};
    return motion;
}

}  // namespace engine
