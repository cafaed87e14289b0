// SPDX-License-Identifier: MIT
#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/Input.h"
#include "engine/core/Math.h"

namespace engine {

struct WindowConfig {
    std::string title = "Gingerpaw";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
};

// The SDL2 window with its OpenGL 3.3 core context (kept to what OpenGL ES 3.0 offers), and the platform's
// events, which it turns into the engine's input events: touches (fingers), the mouse as the primary pointer
// and as touch 0, keys by SDL name, gamepad axes and buttons.
class Window {
public:
    // Null, with `error` set, when no window or GL context can be had.
    static std::unique_ptr<Window> Open(const WindowConfig& config, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles the queued platform events. Returns false once the player asked to quit.
    bool PollEvents();
    void SwapBuffers();
    // Takes the window off the screen (the game is leaving); it stays open until destroyed.
    void Hide();
    // Whether a swap waits for the display's refresh (off while the frame rate is unlimited).
    void SetVsync(bool on);
    // Drawable size in pixels (high-DPI aware).
    Vec2 DrawableSize() const;
    void ToggleFullscreen();
    // Seconds since the previous call (the real frame time).
    double TakeFrameTime();

    // The mouse is also touch 0 (so touch look and on-screen controls work on desktop); the game may turn
    // that off when it locks the pointer for mouse look.
    void SetMouseAsTouch(bool enabled) { _mouseAsTouch = enabled; }
    void SetRelativeMouse(bool enabled);
    bool IsRelativeMouse() const { return _relativeMouse; }
    // Mouse motion since the last frame in relative mode (pixels).
    Vec2 TakeRelativeMotion();

private:
    Window() = default;
    // The system took the held mouse (pointer locked, focus lost): its touch 0 is cancelled and the primary
    // pointer lets go without a release.
    void CancelMouseTouch();
    // The system took every held touch (focus lost, the game sent to the background): each finger and the
    // mouse are cancelled where they were last, and the primary pointer lets go without a release.
    void CancelHeldTouches();
    // Tells the game the player's attention went (the window lost focus, the app went to the background) or
    // came back.
    static void QueueFocus(bool hasFocus);
    // Tells the input the screen's density (pixels per inch of the drawable), when the display reports it.
    void TakeScreenDpi();
    // Lets go of every stick and button of a removed gamepad.
    void ReleaseGamepad();

    struct Impl;
    std::unique_ptr<Impl> _impl;
    bool _mouseAsTouch = true;
    bool _relativeMouse = false;
    bool _mouseDown = false;
    Vec2 _mousePosition{0.0f};     // where the mouse was last seen outside pointer lock, engine pixels
    std::map<int, Vec2> _fingers;  // the fingers down now, by touch id, at their last position
    Vec2 _relativeMotion{0.0f};
};

}  // namespace engine
