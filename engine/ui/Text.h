#pragma once
#include <glm/vec4.hpp>
#include <string>

#include "engine/scene/Component.h"
#include "engine/content/Registry.h"

namespace velmora {

// A text label. `rect` is x, y, width, height on a 1280 x 720 canvas, from the top left.
class Text : public Component {
public:
    static const char* kind_name() { return "Text"; }
    const char* kind() const override { return kind_name(); }
    static void describe(ClassBuilder<Text>& d);

    const std::string& text() const { return text_; }
    void set_text(const std::string& t);  // traced as: text PATH "TEXT"
    glm::vec4 rect{0.0f, 0.0f, 200.0f, 40.0f};
    glm::vec4 color{1.0f};
    float size = 24;
    bool centred = false;  // each line centred in the rect's width; otherwise from its left edge

private:
    std::string text_;
};

}  // namespace velmora
