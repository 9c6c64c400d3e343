/*
 * Holds the GLSL text of the world, shadow, sky and particle stages, ready to be joined into
 * programs. A source is built as the version header, then kCommon, then any defines, then the
 * stage, because the stages call helpers and read uniforms that the common part declares. A vertex
 * stage and its fragment stage must get the same defines, since their outputs and inputs sit
 * behind the same conditions. The conditions are #if tests, and GLSL gives an undefined name no
 * default of 0, so each switch needs a value even when it is off. Including the header also gives
 * these constants external linkage.
 */
#include "platform/desktop/Shaders.h"

namespace velmora::shaders {

// The string must stay the very first text of a source: GLSL accepts nothing but spaces and
// comments ahead of the version line. Both forms end in a newline, so that the next piece starts
// on its own line, as a preprocessor directive there requires. Choose `es` by the context that
// will compile the source, and use the same choice for both stages of a program.
std::string header(bool es) {
    // GLSL ES gives fragment floats and shadow samplers no default precision, so without these
    // lines the stages would not compile. The int line matters for linking: a fragment int is
    // mediump by default but a vertex int is highp, and a uniform declared in both stages, such as
    // u_mode in the particle program, must have one precision. High floats also keep world
    // positions in metres exact enough for lighting per pixel.
    if (es) return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
    // Desktop GLSL needs no default precisions. Version 3.30 is the first that takes
    // layout(location) on vertex inputs and fragment outputs without an extension, which these
    // stages rely on.
    return "#version 330 core\n";
}

// Colours of the content are display (sRGB) colours; light is added up in linear
// colour, tone mapped, and turned back into display colour (a gamma of 2, near enough
// to the display's and far cheaper per pixel than a power). The sky and the fog are
// display colours, so the far end of the world melts into the sky behind it.
#define VELMORA_COMMON                                                                   \
    "vec3 to_linear(vec3 c) { return c * c; }\n"                                           \
    "vec3 to_display(vec3 c) { return sqrt(c); }\n"                                         \
    "vec3 tone_map(vec3 x) {\n"                                                            \
    "    return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);\n" \
    "}\n"                                                                                  \
    "uniform vec3 u_sky_top;\n"                                                            \
    "uniform vec3 u_sky_horizon;\n"                                                        \
    "uniform float u_flash;\n"                                                             \
    "vec3 sky_colour(vec3 dir) {\n"                                                        \
    "    float up = clamp(dir.y * 2.2 + 0.1, 0.0, 1.0);\n"                                \
    "    vec3 c = mix(u_sky_horizon, u_sky_top, sqrt(up));\n"                             \
    "    return mix(c, vec3(0.85, 0.88, 1.0), u_flash * 0.6);\n"                          \
    "}\n"

const char* const kWorldVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 5) in vec4 i_model0;
layout(location = 6) in vec4 i_model1;
layout(location = 7) in vec4 i_model2;
layout(location = 8) in vec4 i_model3;
layout(location = 9) in vec4 i_colour;
layout(location = 10) in vec4 i_emissive;
layout(location = 11) in vec4 i_uv;

uniform mat4 u_view_proj;
uniform mat4 u_shadow_matrix;      // the near map
uniform mat4 u_shadow_matrix_far;  // the far one
uniform vec2 u_shadow_offset;      // metres off the surface to look up each from
uniform vec3 u_camera;
uniform vec3 u_camera_forward;

// Lit per vertex (small devices): the sun's and the sky's light worked out here, the
// pixel left with the texture, the shadow, the tone map and the fog. The headlights and
// the wet road still need the surface per pixel (a road is a few big triangles: a
// headlight's spot worked out at its corners would miss it).
#define PIXEL_SURFACE (!VERTEX_LIT || SPOTS || WET)
#if VERTEX_LIT
uniform vec3 u_sun_dir;
uniform vec3 u_ambient_sky;
uniform vec3 u_ambient_ground;
out vec4 v_light;  // the sky's light (rgb) and how much the surface faces the sun (a)
#if TWO_SIDED
out vec4 v_light_back;  // the same for its back
#endif
#endif
#if PIXEL_SURFACE
out vec3 v_world;
out vec3 v_normal;
#endif
// The same over each triangle (an instance's, a merged part's): not interpolated.
flat out vec4 v_colour;
// The sky behind (rgb), and metres ahead of the camera (a), which the fog's distance is
// worked out from per pixel: it is exact across a triangle, however big. (Not for what
// lies wholly nearer than the fog's start.)
#if FOG
out vec4 v_fog;
#endif
#if TEXTURED || EMISSIVE_MAP
out vec2 v_uv;
#endif
#if EMISSIVE
flat out vec3 v_emissive;
#endif
#if SHADOW_TAPS > 0
out vec3 v_shadow;
#if SHADOW_FAR
out vec3 v_shadow_far;
#endif
#endif

void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    vec4 world = model * vec4(a_position, 1.0);
    vec3 normal = normalize(mat3(model) * a_normal);
#if PIXEL_SURFACE
    v_world = world.xyz;
    v_normal = normal;
#endif
#if VERTEX_LIT
    v_light = vec4(mix(u_ambient_ground, u_ambient_sky, normal.y * 0.5 + 0.5), max(dot(normal, u_sun_dir), 0.0));
#if TWO_SIDED
    v_light_back = vec4(mix(u_ambient_ground, u_ambient_sky, 0.5 - normal.y * 0.5), max(-dot(normal, u_sun_dir), 0.0));
#endif
#endif
#if TEXTURED || EMISSIVE_MAP
    v_uv = a_uv * i_uv.zw + i_uv.xy;
#endif
    v_colour = vec4(to_linear(i_colour.rgb), i_colour.a);
#if FOG
    // The sky behind the surface, which the fog fades it into: it changes slowly across
    // the view, so it is worked out per vertex.
    v_fog = vec4(sky_colour(normalize(world.xyz - u_camera)), dot(world.xyz - u_camera, u_camera_forward));
#endif
#if EMISSIVE
    v_emissive = to_linear(i_emissive.rgb) * i_emissive.a;
#endif
#if SHADOW_TAPS > 0
    // Looked up a little off the surface, so that a face does not shadow itself. The
    // sun's view is orthographic: no division by w.
    v_shadow = (u_shadow_matrix * vec4(world.xyz + normal * u_shadow_offset.x, 1.0)).xyz * 0.5 + 0.5;
#if SHADOW_FAR
    v_shadow_far = (u_shadow_matrix_far * vec4(world.xyz + normal * u_shadow_offset.y, 1.0)).xyz * 0.5 + 0.5;
#endif
#endif
    gl_Position = u_view_proj * world;
}
)";

// Built in variants (the defines in front of the source), so that a draw pays only for
// what it uses: a software rasteriser runs both sides of every branch.
const char* const kWorldFragment = R"(
#define PIXEL_SURFACE (!VERTEX_LIT || SPOTS || WET)
#if VERTEX_LIT
in vec4 v_light;
#if TWO_SIDED
in vec4 v_light_back;
#endif
#endif
#if PIXEL_SURFACE
in vec3 v_world;
in vec3 v_normal;
#endif
flat in vec4 v_colour;
#if FOG
in vec4 v_fog;
#endif
#if TEXTURED || EMISSIVE_MAP
in vec2 v_uv;
#endif
#if EMISSIVE
flat in vec3 v_emissive;
#endif
#if SHADOW_TAPS > 0
in vec3 v_shadow;
#if SHADOW_FAR
in vec3 v_shadow_far;
#endif
#endif

uniform sampler2D u_texture;
uniform sampler2D u_emissive_texture;
uniform float u_cutout;
uniform sampler2DShadow u_shadow_map;
uniform vec2 u_shadow_texel;  // of the whole texture (the maps side by side)
uniform vec3 u_sun_dir;      // towards the sun
uniform vec3 u_sun;          // linear colour times intensity
uniform vec3 u_ambient_sky;
uniform vec3 u_ambient_ground;
uniform vec3 u_camera;
uniform vec2 u_fog;          // start, 1 / (end - start) (metres)
uniform vec4 u_ray;          // a pixel's place to its ray's slopes (x, y: scale; z, w: offset)
uniform int u_spots;
uniform vec4 u_spot_position[4];  // xyz, range
uniform vec4 u_spot_direction[4]; // xyz, cosine of the outer edge
uniform vec4 u_spot_colour[4];    // linear rgb, cosine of the inner cone

layout(location = 0) out vec4 o_colour;

#if SHADOW_TAPS > 0
// How far a point lies inside a map, from 0 at its edges to 1 a `band` in (in map units).
float inside(vec3 p, float band) {
    vec2 e = min(p.xy, 1.0 - p.xy);
    return clamp(min(e.x, e.y) / band, 0.0, 1.0) * step(p.z, 1.0) * step(0.0, p.z);
}

// The near map where it reaches, else the far one; either way one place in the texture,
// looked up once. The near map hands over to the far one across a band at its edge,
// pixel by pixel in a fine dither (no seam where their texels change size), and the far
// map's shadows fade out towards its own edge. The far map's compares are spread wider:
// its texels are coarse, and its edges are soft rather than blocky.
float sun_visibility() {
    vec3 p = v_shadow;
    // A texel's margin at the edge, so that a filtered compare never reads past it.
    float near_w = inside(p, 0.12) * step(2.0 * u_shadow_texel.y, min(min(p.x, p.y), min(1.0 - p.x, 1.0 - p.y)));
#if SHADOW_FAR
    vec3 q = v_shadow_far;
    float far_w = inside(q, 0.1);
    float dither = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    float use_near = step(dither, near_w * 0.999);
    if (use_near + far_w == 0.0) return 1.0;
    p = use_near > 0.0 ? vec3(p.x * 0.5, p.yz) : vec3(0.5 + q.x * 0.5, q.yz);
    vec2 d = u_shadow_texel * mix(1.25, 0.5, use_near);
    float fade = max(use_near, far_w);
#else
    if (near_w == 0.0) return 1.0;
    vec2 d = u_shadow_texel * 0.5;
    float fade = near_w;
#endif
#if SHADOW_TAPS == 1
    float lit = texture(u_shadow_map, p);
#else
    // Two filtered compares across the diagonal: a soft edge two texels wide (more in
    // the far map).
    float lit = 0.5 * (texture(u_shadow_map, vec3(p.xy - d, p.z)) + texture(u_shadow_map, vec3(p.xy + d, p.z)));
#endif
    return mix(1.0, lit, fade);
}
#endif

void main() {
    vec4 base = v_colour;
#if TEXTURED
    vec4 t = texture(u_texture, v_uv);
    base *= vec4(to_linear(t.rgb), t.a);
#endif
#if CUTOUT
    if (base.a < u_cutout) discard;
#endif
    vec3 albedo = base.rgb;
#if PIXEL_SURFACE
    vec3 n = normalize(v_normal);
#if TWO_SIDED
    if (!gl_FrontFacing) n = -n;
#endif
    vec3 to_eye = u_camera - v_world;
    vec3 view = to_eye / max(length(to_eye), 1e-4);
#if WET
    float wet = smoothstep(0.6, 0.9, n.y);
    albedo *= 1.0 - 0.45 * wet;
#endif
#endif

#if VERTEX_LIT
#if TWO_SIDED
    vec4 lit = gl_FrontFacing ? v_light : v_light_back;
#else
    vec4 lit = v_light;
#endif
    float sun_facing = lit.a;
    vec3 light = lit.rgb;
#else
    float sun_facing = max(dot(n, u_sun_dir), 0.0);
    vec3 light = mix(u_ambient_ground, u_ambient_sky, n.y * 0.5 + 0.5);
#endif
#if SHADOW_TAPS > 0
    light += u_sun * (sun_facing * sun_visibility());
#else
    light += u_sun * sun_facing;
#endif
    vec3 colour;
#if SPOTS
    vec3 specular = vec3(0.0);
    for (int i = 0; i < 4; ++i) {
        if (i >= u_spots) break;
        vec3 to_light = u_spot_position[i].xyz - v_world;
        float d = length(to_light);
        vec3 l = to_light / max(d, 1e-4);
        float cone = smoothstep(u_spot_direction[i].w, u_spot_colour[i].w, dot(-l, u_spot_direction[i].xyz));
        float range = u_spot_position[i].w;
        float fall = clamp(1.0 - d / range, 0.0, 1.0);
        float reach = cone * fall * fall / (1.0 + 0.02 * d * d) * 12.0;
        light += u_spot_colour[i].rgb * reach * max(dot(n, l), 0.0);
#if WET
        specular += u_spot_colour[i].rgb * reach * wet * pow(max(dot(n, normalize(l + view)), 0.0), 40.0) * 2.0;
#endif
    }
    colour = albedo * light + specular;
#else
    colour = albedo * light;
#endif
#if EMISSIVE
#if EMISSIVE_MAP
    colour += v_emissive * to_linear(texture(u_emissive_texture, v_uv).rgb);
#else
    colour += v_emissive;
#endif
#endif
#if WET
    // A wet road mirrors the sky a little, more so at grazing angles.
    float f = 1.0 - max(dot(n, view), 0.0);
    float f2 = f * f;
    colour += wet * f2 * f2 * 0.35 * to_linear(sky_colour(reflect(-view, n)));
#endif

    vec3 shown = to_display(tone_map(colour));
#if FOG
    // Metres to the eye: ahead of it, times the length of the pixel's ray per metre ahead.
    vec2 slope = gl_FragCoord.xy * u_ray.xy + u_ray.zw;
    float dist = v_fog.a * sqrt(1.0 + dot(slope, slope));
    float fog = clamp((dist - u_fog.x) * u_fog.y, 0.0, 1.0);
    fog = fog * fog * (3.0 - 2.0 * fog);
    shown = mix(shown, v_fog.rgb, fog);
#endif
    o_colour = vec4(shown, base.a);
}
)";

// Draws casters as the sun sees them; here u_view_proj is the sun's matrix, not the camera's. The
// inputs keep the world stage's locations (0, 2, 5 to 9 and 11), so one layout of vertex and
// instance data can feed both; move a location there and it has to move here. The model matrix is
// applied the same way too, or shadows would part from their casters. Only cut-out casters pay for
// UV and alpha; their UV comes from the same offset and scale as in the world stage, so the holes
// in a shadow line up with the holes seen on the surface.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 5) in vec4 i_model0;
layout(location = 6) in vec4 i_model1;
layout(location = 7) in vec4 i_model2;
layout(location = 8) in vec4 i_model3;
layout(location = 9) in vec4 i_colour;
layout(location = 11) in vec4 i_uv;
uniform mat4 u_view_proj;
#if CUTOUT
out vec2 v_uv;
out float v_alpha;
#endif
void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
#if CUTOUT
    v_uv = a_uv * i_uv.zw + i_uv.xy;
    v_alpha = i_colour.a;
#endif
    gl_Position = u_view_proj * (model * vec4(a_position, 1.0));
}
)";

// Depth is the result that counts: the world stage compares against it through a shadow sampler,
// and the white written here carries nothing. A discarded pixel leaves no depth, so sunlight
// passes through the holes of a cut-out texture. The alpha tested is the product the world stage
// tests, instance alpha times texture alpha: 0.8 * 0.5 = 0.4 is dropped at a cutout of 0.5, while
// 0.8 * 0.9 = 0.72 is kept. Without a texture the instance's alpha decides alone, so the whole
// instance casts or none of it does. Opaque casters are built without the discard, which leaves
// the driver free to test depth early.
const char* const kShadowFragment = R"(
#if CUTOUT
in vec2 v_uv;
in float v_alpha;
uniform sampler2D u_texture;
uniform float u_cutout;
#endif
layout(location = 0) out vec4 o_colour;
void main() {
#if CUTOUT
#if TEXTURED
    float a = v_alpha * texture(u_texture, v_uv).a;
#else
    float a = v_alpha;
#endif
    if (a < u_cutout) discard;
#endif
    o_colour = vec4(1.0);
}
)";

// Needs no vertex buffer, just a draw of three vertices: the IDs 0, 1 and 2 give the corners (-1,
// -1), (3, -1) and (-1, 3), a triangle that contains the whole -1 to 1 square. Its depth is
// exactly 1, the same as a depth buffer cleared to 1, so the depth test must accept equal values;
// a strict "less" would reject the sky everywhere. The direction leaves here with its length
// intact on purpose: normalised at the corners, it would no longer interpolate to the right
// direction in between.
const char* const kSkyVertex = R"(
uniform mat4 u_inverse_view_proj;
uniform vec3 u_camera;
out vec3 v_dir;
void main() {
    // One triangle over the whole screen, at the far end of the depth range (drawn after
    // the world, so only where nothing else is). The far plane's points are linear on
    // the screen, so their direction from the eye is too.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far_point = u_inverse_view_proj * vec4(p, 1.0, 1.0);
    v_dir = far_point.xyz / far_point.w - u_camera;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The direction is made unit length per pixel because sky_colour reads its y as the sine of the
// angle above the horizon. At y = 0 the mix is already sqrt(0.1), about 0.32 of the way to the top
// colour; it reaches the top colour at y = 0.9 / 2.2, about 24 degrees up, and is the plain
// horizon colour below y of about -0.05. The result is written without a tone map, since it is a
// display colour. The world's fog fades into this same function, so a change to one without the
// other would show as an edge where distant ground meets the sky.
const char* const kSkyFragment = R"(
in vec3 v_dir;
layout(location = 0) out vec4 o_colour;
void main() {
    o_colour = vec4(sky_colour(normalize(v_dir)), 1.0);
}
)";

const char* const kParticleVertex = R"(
uniform mat4 u_view_proj;
uniform vec3 u_centre;
uniform vec3 u_box;        // weather: the volume around the camera; effects: radius, height, radius
uniform float u_time;      // weather: the game's clock; effects: seconds since it was switched on
uniform float u_period;    // effects: seconds of a particle's life
uniform int u_mode;        // 0 rain, 1 snow, 2 fire, 3 smoke, 4 burst, 5 sparkle
uniform float u_size;
uniform vec3 u_camera;
uniform vec3 u_camera_right;
uniform vec3 u_camera_up;
uniform vec4 u_colour;
uniform vec3 u_light;      // the scene's light on smoke, rain and snow (1: lit by themselves)
out vec2 v_corner;
out vec4 v_colour;

float hash(float n) { return fract(sin(n * 12.9898) * 43758.5453); }

void main() {
    float id = float(gl_InstanceID);
    vec3 seed = vec3(hash(id + 0.13), hash(id + 7.31), hash(id + 3.77));
    int corner = gl_VertexID;
    vec2 c = vec2(corner == 1 || corner == 2 || corner == 4 ? 1.0 : -1.0,
                  corner == 2 || corner == 4 || corner == 5 ? 1.0 : -1.0);
    v_corner = c;
    vec3 pos;
    vec3 side;
    vec3 along;
    v_colour = u_colour;
    // A point on the unit disc, and a particle's place in its life (0 born, 1 gone).
    float a = seed.x * 6.2831853;
    vec2 disc = vec2(cos(a), sin(a)) * sqrt(seed.z);
    float t = fract(u_time / u_period + seed.y);
    if (u_mode <= 1) {
        // Weather: every particle falls through a box that moves with the camera and
        // wraps around it, so the camera is always in the middle of it.
        float speed = u_mode == 0 ? 11.0 : 1.1;
        vec3 drift = u_mode == 0 ? vec3(0.6, 0.0, 0.3) : vec3(0.4 * sin(u_time * 0.7 + id), 0.0, 0.3 * cos(u_time * 0.5 + id * 1.7));
        vec3 moving = seed * u_box + drift * u_time - vec3(0.0, speed * u_time, 0.0);
        pos = u_centre + (fract((moving - u_centre) / u_box) - 0.5) * u_box;
        if (u_mode == 0) {
            vec3 to_eye = normalize(u_camera - pos);
            side = normalize(cross(vec3(0.0, 1.0, 0.0), to_eye)) * u_size * 0.05;
            along = vec3(0.0, 1.0, 0.0) * u_size * 0.45;
        } else {
            side = u_camera_right * u_size * 0.06;
            along = u_camera_up * u_size * 0.06;
        }
    } else if (u_mode == 2) {
        // Flames: born over the fire's base, rising, drawn in and shrinking as they cool
        // from white-yellow to red.
        pos = u_centre + vec3(disc.x, 0.0, disc.y) * u_box.x * (1.0 - 0.8 * t) +
              vec3(0.0, t * u_box.y * (0.55 + 0.45 * seed.x), 0.0);
        float s = u_size * (1.0 - 0.65 * t) * (0.7 + 0.6 * seed.z);
        side = u_camera_right * s;
        along = u_camera_up * s * 1.3;
        vec3 hot = mix(vec3(1.0, 0.9, 0.55), vec3(1.0, 0.45, 0.08), smoothstep(0.0, 0.45, t));
        v_colour = vec4(mix(hot, vec3(0.7, 0.1, 0.02), smoothstep(0.45, 1.0, t)) * (u_colour.a > 0.0 ? u_colour.rgb : vec3(1.0)),
                        0.3 * (1.0 - t) * min(1.0, t * 8.0));
    } else if (u_mode == 3) {
        // Smoke: puffs rising, spreading and growing, drifting with the wind.
        pos = u_centre + vec3(disc.x, 0.0, disc.y) * u_box.x * (0.5 + 2.0 * t) +
              vec3(0.8 * t * t, t * u_box.y, 0.4 * t * t) * (0.8 + 0.4 * seed.x);
        float s = u_size * (0.4 + 1.4 * t);
        side = u_camera_right * s;
        along = u_camera_up * s;
        vec3 grey = u_colour.a > 0.0 ? u_colour.rgb : vec3(0.32, 0.31, 0.31);
        v_colour = vec4(grey, 0.16 * sin(3.14159 * t) * (u_colour.a > 0.0 ? u_colour.a : 1.0));
    } else if (u_mode == 4) {
        // Burst: stars thrown up and out from the centre all at once, falling as they
        // fade; again every period.
        float b = fract(u_time / u_period);
        float up = seed.y * 2.0 - 1.0;
        vec3 dir = vec3(vec2(cos(a), sin(a)) * sqrt(1.0 - up * up), up).xzy + vec3(0.0, 0.35, 0.0);
        float out_to = 1.0 - (1.0 - b) * (1.0 - b);
        pos = u_centre + dir * u_box.x * (0.6 + 0.4 * seed.z) * out_to - vec3(0.0, 1.5 * b * b, 0.0) +
              vec3(0.0, u_box.y * 0.5, 0.0);
        float s = u_size * (1.0 - 0.5 * b);
        side = u_camera_right * s;
        along = u_camera_up * s;
        v_colour = vec4(u_colour.a > 0.0 ? u_colour.rgb : vec3(1.0, 0.9, 0.4), 0.8 * (1.0 - b) * min(1.0, b * 20.0));
    } else {
        // Sparkle: sparks circling the centre and rising through the height, twinkling.
        float turn = a + u_time * (0.6 + seed.y);
        float r = u_box.x * (0.6 + 0.4 * seed.z);
        pos = u_centre + vec3(cos(turn) * r, t * u_box.y, sin(turn) * r);
        float twinkle = 0.5 + 0.5 * sin(u_time * 9.0 + id * 1.7);
        float s = u_size * (0.5 + 0.5 * twinkle);
        side = u_camera_right * s;
        along = u_camera_up * s;
        v_colour = vec4(u_colour.a > 0.0 ? u_colour.rgb : vec3(0.85, 0.55, 1.0), 0.5 * sin(3.14159 * t) * (0.4 + 0.6 * twinkle));
    }
    v_colour.rgb *= u_light;
    gl_Position = u_view_proj * vec4(pos + side * c.x + along * c.y, 1.0);
}
)";

// Shapes each quad by its corner coordinates, -1 to 1 both ways, so no texture is needed. A rain
// streak fades to nothing at its two sides and towards its lower end: its middle gets 0.5, the
// middle of its top edge 1. The other modes draw a disc, 1 minus the squared distance from the
// centre, which is 0 from the quad's inscribed circle outwards. Fire, bursts and sparkles square
// that, so halfway out 0.75 drops to about 0.56; snow and smoke keep the softer curve. Colour is
// not multiplied by alpha here, so the blending has to do it. Nearly clear pixels are dropped
// before they cost a blend.
const char* const kParticleFragment = R"(
in vec2 v_corner;
in vec4 v_colour;
uniform int u_mode;
layout(location = 0) out vec4 o_colour;
void main() {
    float a;
    if (u_mode == 0) a = (1.0 - abs(v_corner.x)) * (0.5 + 0.5 * v_corner.y);
    else a = clamp(1.0 - dot(v_corner, v_corner), 0.0, 1.0);
    if (u_mode >= 2 && u_mode != 3) a *= a;  // glowing ones: bright cores, soft edges
    if (a <= 0.01) discard;
    o_colour = vec4(v_colour.rgb, v_colour.a * a);
}
)";

}  // namespace velmora::shaders

namespace velmora::shaders {
// The common part goes in front of every stage that uses the sky or the colour helpers.
const char* const kCommon = VELMORA_COMMON;
}  // namespace velmora::shaders
