#pragma once
#include <functional>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Handle.h"
#include "platform/desktop/UiCanvas.h"

namespace velmora {

class Component;
class Engine;
class TextureCache;
class UiFonts;

// Something the player did in the interface, carried out in the next frame's input
// phase, as the runner's commands are.
using UiAction = std::function<void()>;

// Draws the game's interface with Dear ImGui: the live Image, Text, Button, Slider and
// InputField components in their rects, in hierarchy order (later on top). Clicking a
// live button does what the runner's `press` does, dragging a slider what `slide` does
// (its first touch runs its press actions), typing what `type` does. What lies on top
// takes the click: an image over a button covers it.
class UiLayer {
public:
    UiLayer(TextureCache& textures, const UiFonts& fonts) : textures_(textures), fonts_(fonts) {}

    // `beneath` draws under every game element (the driving controls).
    void draw(Engine& engine, const UiCanvas& canvas, std::vector<UiAction>& actions,
              const std::function<void()>& beneath = {});
    int items_drawn() const { return items_drawn_; }

    // The text fields drawn in the last frame and where (window coordinates: left, top,
    // right, bottom).
    struct FieldSpot {
        Handle<Component> field;
        glm::vec4 rect;
    };
    const std::vector<FieldSpot>& fields() const { return fields_; }
    // With the host's keyboard, fields are not typed into by key events; the one that
    // takes the host's text shows it with a frame.
    void use_host_keyboard(bool on) { host_keyboard_ = on; }
    void set_typing_into(Handle<Component> field) { typing_into_ = field; }

private:
    enum class Kind { Image, Text, Button, Slider, Field };
    struct Item {
        Component* c;
        Kind kind;
    };

    void collect(Engine& engine);
    void draw_item(const Item& item, const UiCanvas& canvas, std::vector<UiAction>& actions);

    TextureCache& textures_;
    const UiFonts& fonts_;
    std::vector<Item> items_;
    std::vector<const Component*> hidden_texts_;  // drawn by their input field, or placeholders of a filled one
    int items_drawn_ = 0;
    std::vector<FieldSpot> fields_;
    bool host_keyboard_ = false;
    Handle<Component> typing_into_;
};

}  // namespace velmora
