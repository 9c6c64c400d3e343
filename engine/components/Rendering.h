#pragma once
#include <memory>

#include "engine/assets/Material.h"

namespace velmora {

class Trace;

// Rendering state the game sets: the scene's skybox and the quality level.
class Rendering {
public:
    explicit Rendering(Trace& trace) : trace_(trace) {}

    Material* skybox() const { return skybox_.get(); }
    void set_skybox(std::shared_ptr<Material> m);  // traced as "skybox MATERIAL"
    void init_skybox(std::shared_ptr<Material> m) { skybox_ = std::move(m); }  // a scene's own sky, untraced
    int quality() const { return quality_; }
    void set_quality(int level);  // traced as "quality N"

private:
    Trace& trace_;
    std::shared_ptr<Material> skybox_;
    int quality_ = -1;
};

}  // namespace velmora
