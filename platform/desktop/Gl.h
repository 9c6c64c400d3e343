#pragma once
// OpenGL for the window: core 3.3 entry points, used only within what OpenGL ES 3.0 and
// WebGL 2 also have (no fixed function, no polygon modes, no border colours, no geometry
// shaders), so the renderer runs unchanged on both.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <SDL_opengl.h>

#ifndef GL_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_TEXTURE_MAX_ANISOTROPY_EXT 0x84FE
#define GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT 0x84FF
#endif
