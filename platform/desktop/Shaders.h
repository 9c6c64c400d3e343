#pragma once
#include <string>

namespace velmora::shaders {

// The renderer's shaders, written in the GLSL shared by OpenGL 3.3 core, OpenGL ES 3.0
// and WebGL 2. Their sources carry no version line: `header(es)` gives the one to put
// in front ("#version 330 core", or "#version 300 es" with default precisions).
std::string header(bool es);
// Colour helpers and the sky's gradient, put after the header of every stage.
extern const char* const kCommon;

// The world's stages are built in variants: defines in front of the source (TEXTURED,
// CUTOUT, TWO_SIDED, EMISSIVE, EMISSIVE_MAP, SPOTS, WET, SHADOW_FAR, SHADOW_TAPS, VERTEX_LIT).
extern const char* const kWorldVertex;    // lit surfaces, static or skinned, instanced
extern const char* const kWorldFragment;  // sun with shadow, hemisphere ambient, headlights, fog
extern const char* const kShadowVertex;   // depth from the sun
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;      // the sky gradient on a full-screen triangle
extern const char* const kSkyFragment;
extern const char* const kParticleVertex;  // rain, snow and effect particles, instanced
extern const char* const kParticleFragment;

}  // namespace velmora::shaders
