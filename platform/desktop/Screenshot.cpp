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
    const std::size_t row = std::size_t(w) * 3;
    std::vector<std::uint8_t> pixels(row * std::size_t(h)), flipped(pixels.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // GL counts rows from the bottom, PNG from the top.
    for (int y = 0; y < h; ++y)
        std::copy_n(&pixels[std::size_t(h - 1 - y) * row], row, &flipped[std::size_t(y) * row]);
    if (!stbi_write_png(path.c_str(), w, h, 3, flipped.data(), int(row))) {
        error = path + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace velmora
