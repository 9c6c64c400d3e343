#pragma once
#include <map>
#include <string>

#include "platform/desktop/MeshArrays.h"

namespace velmora {

class Engine;
class TextureCache;

// Draws the 3D scene with OpenGL (fixed-function 2.1, which every driver and the
// software rasteriser of a virtual display have): the sky of the scene's skybox material
// as a gradient, then every live MeshRenderer seen from the active camera, flat-shaded
// in its material's colour and main texture (with the texture's offset). Objects
// without a renderer draw nothing.
class SceneRenderer {
public:
    explicit SceneRenderer(TextureCache& textures) : textures_(textures) {}

    void draw(Engine& engine, int framebuffer_w, int framebuffer_h);
    int meshes_drawn() const { return meshes_drawn_; }

private:
    void draw_sky(Engine& engine);
    const MeshArrays& mesh(const std::string& name);

    TextureCache& textures_;
    std::map<std::string, MeshArrays> meshes_;
    int meshes_drawn_ = 0;
};

}  // namespace velmora
