#pragma once
#include <memory>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace velmora {

class Engine;
class TextureCache;

// Draws the 3D scene with shaders in the GLSL shared by OpenGL 3.3, OpenGL ES 3.0 and
// WebGL 2: the sky of the scene's skybox material, then every live MeshRenderer seen from
// the live camera of highest depth, lit by the sun (with shadow maps over the ground in
// front of the camera and the road further ahead) and a hemisphere of sky light, by the
// headlights of the vehicles when the sky is dark, faded into the sky with distance, tone
// mapped; then the weather (rain or snow around the camera) and the particle effects.
// Opaque renderers that share a mesh and a texture are drawn together, instanced; see
// docs/renderer.md.
class SceneRenderer {
public:
    explicit SceneRenderer(TextureCache& textures);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // `quality` (0 to 2) replaces the game's quality setting when it is given.
    void draw(Engine& engine, int framebuffer_w, int framebuffer_h, int quality = -1);
    int meshes_drawn() const;  // renderers drawn in the last frame
    int draw_calls() const;    // GL draw calls of the last frame, shadows and effects included
    double build_ms() const;   // CPU time of the last frame's gathering, sorting and instance data
    // Triangles sent in the last frame: to the camera's view (the world and its blended
    // surfaces) and to the shadow maps (all of them together).
    long view_triangles() const;
    long shadow_triangles() const;
    // Times the still casters were drawn into a shadow map since the start (a map's
    // placement moved, or a still thing joined or left a batch): each frame else copies them.
    long still_shadow_redraws() const;
    // GL state changes of the last frame, per pass (the shadow maps, the opaque world with
    // its sky, and what is drawn over it: blended surfaces, weather, effects): what a
    // driver pays for most on the submitting thread.
    struct PassCounts {
        int draws = 0, programs = 0, textures = 0, vertex_arrays = 0, uniforms = 0;
    };
    enum Pass { kShadowPass, kWorldPass, kOverPass, kPasses };
    const PassCounts& pass_counts(Pass p) const;

    // Where on the screen (its height, -1 at the bottom to 1 at the top) the sky can
    // show more than its horizon's colour: from here up some pixel looks above the
    // horizon; 1 where none does (the camera looks down at the ground), -1 where one at
    // the very bottom does. Below it the sky is not drawn (the clear gives its colour).
    static float sky_rows_from(const glm::mat4& inverse_view_proj, const glm::vec3& eye);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace velmora
