// SPDX-License-Identifier: MIT
#include "engine/ui/ScreenCapture.h"

#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <algorithm>

namespace engine {

ScreenPixels ReadScreen(int width, int height) {
    ScreenPixels pixels;
    pixels.width = width;
    pixels.height = height;
    pixels.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.rgba.data());
    // GL reads from the bottom row up; images store the top row first.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height / 2; ++y) {
        std::swap_ranges(pixels.rgba.begin() + static_cast<std::ptrdiff_t>(y * row),
                         pixels.rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         pixels.rgba.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
    }
    // The window's alpha is not the picture's: a screenshot is opaque.
    for (std::size_t i = 3; i < pixels.rgba.size(); i += 4) pixels.rgba[i] = 255;
    return pixels;
}

bool WritePng(const ScreenPixels& pixels, const std::string& path, std::string& error) {
    if (pixels.width <= 0 || pixels.height <= 0 ||
        !stbi_write_png(path.c_str(), pixels.width, pixels.height, 4, pixels.rgba.data(), pixels.width * 4)) {
        error = "cannot write the screenshot " + path;
        return false;
    }
    return true;
}

}  // namespace engine
