#pragma once
#include <glm/vec4.hpp>

#include "engine/scene/Component.h"
#include "engine/content/Registry.h"
#include "engine/content/Slot.h"
#include "engine/assets/Texture.h"

namespace velmora {

// A coloured (optionally textured) rectangle of the interface: panels, marks, icons.
class Image : public Component {
public:
    static const char* kind_name() { return "Image"; }
    const char* kind() const override { return kind_name(); }
    static void describe(ClassBuilder<Image>& d);

    glm::vec4 color{1.0f};
    glm::vec4 rect{0.0f, 0.0f, 1280.0f, 720.0f};
    AssetRef<Texture> texture;
    // Whether the image takes the clicks on it (a panel covers what lies below); marks
    // drawn over a button for show leave it off so the button stays pressable.
    bool raycastTarget = true;
};

}  // namespace velmora
