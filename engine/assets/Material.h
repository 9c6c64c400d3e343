#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <string>

#include "engine/assets/Texture.h"

namespace velmora {

// A material: colour, main texture and texture offsets by property name ("_MainTex").
// Sky materials carry the two colours of a gradient sky. Changes made by game code are
// traced as "texture MATERIAL TEXTURE" and "offset MATERIAL PROPERTY X Y".
class Material {
public:
    static const char* kind_name() { return "material"; }
    explicit Material(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    glm::vec4 color{1.0f};
    // Light the surface gives off whatever lights it (lamps, lit windows), as a colour
    // added to the lit one; black for none.
    glm::vec3 emissive{0.0f};
    // Alpha cut-out (foliage, fences): texels whose alpha is below it are not drawn; 0
    // for none.
    float cutout = 0;
    bool is_sky = false;
    glm::vec3 sky_top{0.3f, 0.5f, 0.9f}, sky_horizon{0.8f, 0.9f, 1.0f};

    const std::shared_ptr<Texture>& main_texture() const { return main_texture_; }
    void set_main_texture(std::shared_ptr<Texture> t);
    void init_main_texture(std::shared_ptr<Texture> t) { main_texture_ = std::move(t); }  // loader

    glm::vec2 texture_offset(const std::string& property = "_MainTex") const;
    void set_texture_offset(const std::string& property, glm::vec2 offset);
    void set_main_texture_offset(glm::vec2 offset) { set_texture_offset("_MainTex", offset); }
    // The main texture's offset ("_MainTex"), read by the renderer for every drawn
    // renderer each frame: kept beside the others, no look-up by name.
    glm::vec2 main_texture_offset() const { return main_offset_; }

    // A renderer's own copy, named after the renderer's object.
    std::shared_ptr<Material> instance_for(const std::string& owner_path) const;

private:
    std::string name_;
    std::shared_ptr<Texture> main_texture_;
    std::map<std::string, glm::vec2> offsets_;
    glm::vec2 main_offset_{0.0f};
};

}  // namespace velmora
