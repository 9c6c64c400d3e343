#pragma once
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/assets/Material.h"
#include "engine/content/Registry.h"
#include "engine/content/Slot.h"

namespace velmora {

// Draws a simple mesh ("cube", "plane", "sphere", "cylinder", "capsule") with a material.
class MeshRenderer : public Component {
public:
    static const char* kind_name() { return "MeshRenderer"; }
    const char* kind() const override { return kind_name(); }
    static void describe(ClassBuilder<MeshRenderer>& d);

    std::string mesh = "cube";
    glm::vec3 size{1.0f};
    // The renderer's own material instance, made from the shared one on first use, so
    // changing it never changes another object's look.
    Material& material();
    Material* shared_material() const { return shared_.get_or_null(); }
    Material* drawn_material() const { return instance_ ? instance_.get() : shared_.get_or_null(); }

private:
    AssetRef<Material> shared_;
    std::shared_ptr<Material> instance_;
};

}  // namespace velmora
