#pragma once
// OpenGL for the window: core 3.3 entry points, used only within what OpenGL ES 3.0 and
// WebGL 2 also have (no fixed function, no polygon modes, no border colours, no geometry
// shaders), so the renderer runs unchanged on both.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>  // WebGL 2 in a browser
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <SDL_opengl.h>
#endif

namespace velmora {
// The context's GLSL: "#version 330 core" in the window, "#version 300 es" in a browser
// (or another GLES 3 target).
#if defined(__EMSCRIPTEN__) || defined(VELMORA_GLES)
inline constexpr bool kGlEs = true;
#else
inline constexpr bool kGlEs = false;
#endif
}  // namespace velmora

#ifndef GL_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_TEXTURE_MAX_ANISOTROPY_EXT 0x84FE
#define GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT 0x84FF
#endif
