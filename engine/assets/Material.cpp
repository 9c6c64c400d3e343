/*
 * Changes a material's texture and offsets and traces each real change through the current Engine.
 * With no engine running the change is still made, only untraced.
 */
#include "engine/assets/Material.h"

#include <cstdio>

#include "engine/core/Engine.h"

namespace velmora {

void Material::set_main_texture(std::shared_ptr<Texture> t) {
    if (t == main_texture_) return;
    main_texture_ = std::move(t);
    if (Engine* e = Engine::current())
        e->trace().emit("texture " + name_ + " " + (main_texture_ ? main_texture_->name : std::string("none")));
}

glm::vec2 Material::texture_offset(const std::string& property) const {
    auto it = offsets_.find(property);
    return it == offsets_.end() ? glm::vec2(0.0f) : it->second;
}

void Material::set_texture_offset(const std::string& property, glm::vec2 offset) {
    auto it = offsets_.find(property);
    // A property's first offset counts as a change, even when it is zero.
    if (it != offsets_.end() && it->second == offset) return;
    offsets_[property] = offset;
    // Keeps the copy that main_texture_offset returns in step with the map.
    if (property == "_MainTex") main_offset_ = offset;
    if (Engine* e = Engine::current()) {
        char buf[96];
        std::snprintf(buf, sizeof buf, " %.3f %.3f", offset.x, offset.y);
        e->trace().emit("offset " + name_ + " " + property + buf);
    }
}

std::shared_ptr<Material> Material::instance_for(const std::string& owner_path) const {
    // The copy shares the texture, but later changes to either stay its own.
    auto m = std::make_shared<Material>(*this);
    m->name_ = name_ + "@" + owner_path;
    return m;
}

}  // namespace velmora
