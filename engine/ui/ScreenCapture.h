// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The pixels of the current GL framebuffer, read back after drawing: RGBA rows from the top.
struct ScreenPixels {
    int width = 0;                     // pixels
    int height = 0;                    // pixels
    std::vector<std::uint8_t> rgba;    // width * height * 4 bytes, the top row first

    // The colour at (x, y) with y from the bottom, as the screen's coordinates go.
    const std::uint8_t* At(int x, int y) const { return rgba.data() + ((height - 1 - y) * width + x) * 4; }
};

// Reads the framebuffer (the back buffer before a swap). Needs a current GL context.
ScreenPixels ReadScreen(int width, int height);
// Writes pixels to a PNG file (stb_image_write); false with `error` set when it cannot.
bool WritePng(const ScreenPixels& pixels, const std::string& path, std::string& error);

}  // namespace engine
