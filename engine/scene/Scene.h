#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AudioClip.h"
#include "engine/assets/Material.h"
#include "engine/assets/Model.h"
#include "engine/scene/Object.h"
#include "engine/assets/Texture.h"

namespace velmora {

// One loaded scene: its root objects and its assets.
class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();

    const std::string& name() const { return name_; }
    std::vector<std::unique_ptr<Object>>& roots() { return roots_; }
    const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
    Object& add_root(std::unique_ptr<Object> o);
    std::unique_ptr<Object> detach_root(Object& o);

    // Finds an object by its path from the scene root ("UI/failpanal", "levels[3]").
    Object* find(const std::string& path) const;

    std::map<std::string, std::shared_ptr<Material>> materials;
    std::map<std::string, std::shared_ptr<Texture>> textures;
    std::map<std::string, std::shared_ptr<AudioClip>> clips;
    std::map<std::string, std::shared_ptr<Model>> models;
    std::shared_ptr<Material> skybox;  // the scene's own sky
    std::string weather = "clear";     // what falls from the sky as it starts: clear, rain, snow
    std::string file;                  // where it was read from, for messages

private:
    std::string name_;
    std::vector<std::unique_ptr<Object>> roots_;
};

// Splits "name[k]" into name and k; false when the segment is malformed.
bool parse_path_segment(const std::string& seg, std::string& name, std::size_t& nth);
// Finds a path below a list of sibling objects.
Object* find_path(const std::vector<std::unique_ptr<Object>>& roots, const std::string& path);

}  // namespace velmora
