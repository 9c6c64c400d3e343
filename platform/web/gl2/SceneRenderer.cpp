// The browser's stand-in for the window's OpenGL 2 scene renderer, which WebGL cannot
// run: the sky colour only, beneath the interface. Built only while the window's
// renderer is on the fixed pipeline.
#include "platform/desktop/SceneRenderer.h"

#include <SDL_opengl.h>

namespace velmora {

void SceneRenderer::draw(Engine&, int framebuffer_w, int framebuffer_h) {
    glViewport(0, 0, framebuffer_w, framebuffer_h);
    glClearColor(0.45f, 0.62f, 0.85f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    meshes_drawn_ = 0;
}

}  // namespace velmora

// WebGL 1 has no read-buffer choice; screenshots (never taken in a browser) read the
// back buffer either way.
extern "C" void glReadBuffer(GLenum) {}
