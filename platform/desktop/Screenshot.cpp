#include "platform/desktop/Screenshot.h"

#include "platform/desktop/Gl.h"
#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace velmora {

bool save_screenshot(const std::string& path, int w, int h, std::string& error) {
    if (w <= 0 || h <= 0) {
        error = "the window has no size";
        return false;
    }
    // Read as RGBA, the one format OpenGL ES (and WebGL) always reads back, and written
    // without the alpha.
    const std::size_t row = std::size_t(w) * 3, rgba_row = std::size_t(w) * 4;
    std::vector<std::uint8_t> pixels(rgba_row * std::size_t(h)), flipped(row * std::size_t(h));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL counts rows from the bottom, PNG from the top.
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* from = &pixels[std::size_t(h - 1 - y) * rgba_row];
        std::uint8_t* to = &flipped[std::size_t(y) * row];
        for (int x = 0; x < w; ++x, from += 4, to += 3) to[0] = from[0], to[1] = from[1], to[2] = from[2];
    }
    if (!stbi_write_png(path.c_str(), w, h, 3, flipped.data(), int(row))) {
        error = path + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace velmora
