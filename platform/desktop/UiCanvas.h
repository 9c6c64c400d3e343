#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace velmora {

// The interface is laid out on a 1280 x 720 canvas from the top left. In the window it
// keeps its shape: scaled to fit and centred, with bars at the sides or top and bottom.
struct UiCanvas {
    static constexpr float width = 1280, height = 720;
    float scale = 1;
    glm::vec2 offset{0.0f};

    static UiCanvas fit(float window_w, float window_h);
    glm::vec2 to_window(glm::vec2 p) const { return offset + p * scale; }
    // x, y, width, height on the canvas -> top-left and bottom-right in the window.
    glm::vec4 rect_to_window(const glm::vec4& r) const;
};

}  // namespace velmora
