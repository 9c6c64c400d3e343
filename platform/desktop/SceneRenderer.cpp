#include "platform/desktop/SceneRenderer.h"

#include <GL/gl.h>

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/components/Camera.h"
#include "engine/core/Engine.h"
#include "engine/assets/Material.h"
#include "engine/components/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/systems/ActiveCamera.h"
#include "engine/scene/LiveObjects.h"
#include "platform/desktop/TextureCache.h"
#include "engine/components/Rendering.h"

namespace velmora {

namespace {

// Clear colour where no sky material is set, and behind the interface of the menus.
constexpr float kNoSky[3] = {0.05f, 0.06f, 0.09f};

glm::vec3 world_scale(const Object& o) {
    glm::vec3 s = o.local_scale();
    for (const Object* p = o.parent(); p; p = p->parent()) s *= p->local_scale();
    return s;
}

glm::mat4 pose_matrix(const Object& o) {
    return glm::translate(glm::mat4(1.0f), o.position()) * glm::mat4_cast(o.rotation());
}

}  // namespace

const MeshArrays& SceneRenderer::mesh(const std::string& name) {
    auto it = meshes_.find(name);
    if (it == meshes_.end()) it = meshes_.emplace(name, MeshArrays::build(name)).first;
    return it->second;
}

void SceneRenderer::draw_sky(Engine& engine) {
    const Material* sky = engine.rendering().skybox();
    if (!sky || !sky->is_sky) {
        glClearColor(kNoSky[0], kNoSky[1], kNoSky[2], 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    glClear(GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Top colour at the top of the screen, the horizon colour from the middle down.
    const glm::vec3 top = sky->sky_top, horizon = sky->sky_horizon;
    glShadeModel(GL_SMOOTH);
    glBegin(GL_QUADS);
    glColor3f(horizon.r, horizon.g, horizon.b);
    glVertex2f(-1, -1);
    glVertex2f(1, -1);
    glVertex2f(1, 0);
    glVertex2f(-1, 0);
    glVertex2f(-1, 0);
    glVertex2f(1, 0);
    glColor3f(top.r, top.g, top.b);
    glVertex2f(1, 1);
    glVertex2f(-1, 1);
    glEnd();
}

void SceneRenderer::draw(Engine& engine, int framebuffer_w, int framebuffer_h) {
    meshes_drawn_ = 0;
    glViewport(0, 0, framebuffer_w, framebuffer_h);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    Camera* camera = active_camera(engine);
    if (!camera) {
        // Without a camera nothing of the world shows, not even the sky.
        glClearColor(kNoSky[0], kNoSky[1], kNoSky[2], 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    draw_sky(engine);

    const float aspect = framebuffer_h > 0 ? float(framebuffer_w) / float(framebuffer_h) : 1.0f;
    const float near_clip = std::max(0.01f, camera->near_clip);
    const float far_clip = std::max(near_clip * 2, camera->far_clip());
    // The game's world has +Z forward (left-handed); GL looks down -Z, so the projection
    // mirrors Z and the view stays a plain rigid transform for the lighting.
    glm::mat4 projection = glm::perspective(glm::radians(camera->fov), aspect, near_clip, far_clip) *
                           glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1));
    glm::mat4 view = glm::inverse(pose_matrix(camera->object()));
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(glm::value_ptr(projection));
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(glm::value_ptr(view));

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glShadeModel(GL_FLAT);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_NORMALIZE);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    // Faces are seen from outside only, so a camera inside a box sees out of it.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    const GLfloat sun_dir[4] = {0.35f, 1.0f, -0.45f, 0.0f};  // towards the sun, in the world
    const GLfloat sun[4] = {0.75f, 0.75f, 0.72f, 1}, ambient[4] = {0.38f, 0.38f, 0.42f, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, sun_dir);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, sun);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);

    for_each_live_object(engine, [&](Object& o) {
        for (auto& c : o.components()) {
            auto* r = dynamic_cast<MeshRenderer*>(c.get());
            if (!r || !r->live()) continue;
            const MeshArrays& m = mesh(r->mesh);
            const Material* mat = r->drawn_material();
            const glm::vec4 colour = mat ? mat->color : glm::vec4(1.0f);
            GLuint tex = 0;
            if (mat && mat->main_texture()) tex = textures_.get(*mat->main_texture());

            glm::mat4 model = pose_matrix(o) * glm::scale(glm::mat4(1.0f), world_scale(o) * r->size);
            glMatrixMode(GL_MODELVIEW);
            glLoadMatrixf(glm::value_ptr(view * model));
            // The mirrored projection turns counter-clockwise faces clockwise on screen;
            // a mirrored object turns them back.
            glFrontFace(glm::determinant(glm::mat3(model)) < 0 ? GL_CCW : GL_CW);
            glColor4f(colour.r, colour.g, colour.b, colour.a);
            if (tex) {
                const glm::vec2 offset = mat->texture_offset("_MainTex");
                glMatrixMode(GL_TEXTURE);
                glLoadIdentity();
                glTranslatef(offset.x, offset.y, 0);
                glEnable(GL_TEXTURE_2D);
                glBindTexture(GL_TEXTURE_2D, tex);
                glEnableClientState(GL_TEXTURE_COORD_ARRAY);
                glTexCoordPointer(2, GL_FLOAT, 0, m.uvs.data());
            }
            glVertexPointer(3, GL_FLOAT, 0, m.positions.data());
            glNormalPointer(GL_FLOAT, 0, m.normals.data());
            glDrawArrays(GL_TRIANGLES, 0, GLsizei(m.positions.size()));
            if (tex) {
                glDisableClientState(GL_TEXTURE_COORD_ARRAY);
                glDisable(GL_TEXTURE_2D);
                glMatrixMode(GL_TEXTURE);
                glLoadIdentity();
            }
            ++meshes_drawn_;
        }
    });

    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

}  // namespace velmora
