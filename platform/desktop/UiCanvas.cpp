/*
 * Fits the fixed canvas to a window with one scale and one offset, which rect_to_window() then
 * uses for both corners.
 */
#include "platform/desktop/UiCanvas.h"

#include <algorithm>

namespace velmora {

UiCanvas UiCanvas::fit(float window_w, float window_h) {
    UiCanvas c;
    // The smaller ratio fits both ways: 1920 x 1200 gives min(1.5, 1.67) = 1.5, with bars of 60
    // above and below. The floor keeps the scale positive in an empty window.
    c.scale = std::max(0.01f, std::min(window_w / width, window_h / height));
    c.offset = {(window_w - width * c.scale) / 2, (window_h - height * c.scale) / 2};
    return c;
}

glm::vec4 UiCanvas::rect_to_window(const glm::vec4& r) const {
    const glm::vec2 a = to_window({r.x, r.y}), b = to_window({r.x + r.z, r.y + r.w});
    return {a.x, a.y, b.x, b.y};
}

}  // namespace velmora
