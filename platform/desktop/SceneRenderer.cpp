#include "platform/desktop/SceneRenderer.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include "engine/assets/Material.h"
#include "engine/components/BoxCollider.h"
#include "engine/components/Camera.h"
#include "engine/components/Animator.h"
#include "engine/components/MeshRenderer.h"
#include "engine/components/ParticleEffect.h"
#include "engine/assets/Model.h"
#include "engine/components/Rendering.h"
#include "engine/content/Registry.h"
#include "engine/core/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/systems/ActiveCamera.h"
#include "engine/systems/VehicleController.h"
#include "platform/desktop/Gl.h"
#include "platform/desktop/MeshArrays.h"
#include "platform/desktop/Shaders.h"
#include "platform/desktop/TextureCache.h"

namespace velmora {

namespace {

// Clear colour where no sky material is set, and behind the interface of the menus.
constexpr float kNoSky[3] = {0.05f, 0.06f, 0.09f};
// Towards the sun, in the world: high in the south-east.
const glm::vec3 kSunDirection = glm::normalize(glm::vec3(0.35f, 1.0f, -0.45f));

// What each quality level draws (0 small devices, 1 middle, 2 the rest).
struct QualityLevel {
    int shadow_size;      // texels a side of each shadow map
    float shadow_radius;  // metres of ground around the focus the near shadow map covers
    float far_radius;     // and the far one, over the road ahead (0: none)
    int shadow_taps;      // filtered compares a pixel: 1 or 2
    float draw_distance;  // metres
    int rain, snow;       // particles
    float effect_share;   // of each effect's particles
    float anisotropy;
    bool trilinear;       // filtering between mipmap levels (else from the nearest one)
    bool vertex_lit;      // the sun's and the sky's light worked out per vertex
    float smallest;       // pixels across (of 720) below which a thing is not drawn
    float flat_caster;    // metres: still parts on the ground thinner than this cast nothing
    float small_distance; // metres: how far small things (people, posts, signs) are drawn
};
constexpr QualityLevel kQuality[3] = {
    {512, 32, 0, 1, 180, 1200, 900, 0.35f, 1, false, true, 4, 0.2f, 110},
    {1024, 28, 90, 1, 280, 2500, 1800, 0.65f, 2, true, false, 3, 0.06f, 280},
    {1024, 24, 110, 2, 400, 5000, 3500, 1.0f, 8, true, false, 2, 0.06f, 400},
};

// Metres: a bounding sphere up to this is a small thing (a person, a post, a sign, a
// bench), drawn to the quality's distance for small things.
constexpr float kSmallRadius = 2.5f;

// An object's place in the world, worked out once a frame on the way down the tree
// (asking each object walks up to the root every time).
struct Pose {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
    float ground = 0;  // the height of its root: where the level's ground lies
    // Placed, turned and scaled by `s` (the columns written out: no matrix products).
    glm::mat4 matrix(const glm::vec3& s = glm::vec3(1.0f)) const {
        const glm::mat3 r = glm::mat3_cast(rotation);
        glm::mat4 m;
        for (int k = 0; k < 3; ++k) m[k] = glm::vec4(r[k].x * s[k], r[k].y * s[k], r[k].z * s[k], 0.0f);
        m[3] = glm::vec4(position, 1.0f);
        return m;
    }
};

// Every object active in the hierarchy, depth first with children in order, as
// for_each_live_object visits them, with its pose.
template <class F>
void visit_posed(Object& o, const Pose* parent, F& visit) {
    if (!o.active_in_hierarchy()) return;
    const Pose p = parent ? Pose{parent->position + parent->rotation * (parent->scale * o.local_position()),
                                 parent->rotation * o.local_rotation(), parent->scale * o.local_scale(), parent->ground}
                          : Pose{o.local_position(), o.local_rotation(), o.local_scale(), o.local_position().y};
    visit(o, p);
    for (auto& child : o.children()) visit_posed(*child, &p, visit);
}

template <class F>
void for_each_posed(Engine& engine, F&& visit) {
    SceneManager& scenes = engine.scenes();
    if (Scene* scene = scenes.current())
        for (auto& root : scene->roots()) visit_posed(*root, nullptr, visit);
    for (auto& root : scenes.survivors()) visit_posed(*root, nullptr, visit);
}

glm::mat4 pose_matrix(const Object& o) {
    return glm::translate(glm::mat4(1.0f), o.position()) * glm::mat4_cast(o.rotation());
}

float luminance(glm::vec3 c) { return glm::dot(c, glm::vec3(0.2126f, 0.7152f, 0.0722f)); }
glm::vec3 to_linear(glm::vec3 c) { return c * c; }  // as the shaders do

// Per-instance data of a draw, as the world shaders read it (locations 5 to 11).
struct Instance {
    float model[16];
    float colour[4];
    float emissive[4];  // rgb, strength
    float uv[4];        // offset, scale
};
static_assert(sizeof(Instance) == 28 * sizeof(float));

// A mesh in GL buffers: interleaved position, normal, texture coordinate (and joints and
// weights for a skinned one), drawn as triangles.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    bool indexed = false, skinned = false;
    bool closed = false;  // a built-in solid: only its faces turned from the sun go in the shadow map
    // A merged batch of still things, in world space with colours per vertex: its vertex
    // array reads the instance data from the frame's first instance (no transform).
    bool merged = false;
    glm::vec3 centre{0.0f};
    float radius = 1;
    // The vertices and indices (none: drawn in order) kept for merging still things
    // (meshes at rest, not skins).
    std::vector<float> vertices;
    std::vector<std::uint32_t> indices;
    // A posed walker's: the index buffer it draws with, its mesh's at rest (not its own).
    GLuint rest_ibo = 0;
    GLuint index_buffer() const { return ibo ? ibo : rest_ibo; }
};

// Its GL objects given back (names of 0 are passed over by GL).
void release(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    m.vao = m.vbo = m.ibo = 0;
}

// Floats a vertex of a merged batch: position, normal, texture coordinate (offset
// applied), colour (rgba) and emissive (rgb, strength).
constexpr int kMergedFloats = 16;

// Metres a side of the square cells by which a batch's parts are laid out in its buffers
// (neighbours together), so that the parts in sight make few runs.
constexpr float kMergeCell = 64.0f;

// Frames a renderer must stand still before it is merged; each time it moves again, it
// waits four times as long (a blinking lamp is not merged and split every blink).
constexpr int kSettleFrames = 20;

// What a variant of the world's shaders does; a software rasteriser runs both sides of
// every branch, so each draw takes the variant built for what it needs.
enum Feature : unsigned {
    kTextured = 1u << 0,
    kCutout = 1u << 1,
    kTwoSided = 1u << 2,
    kEmissive = 1u << 3,
    kEmissiveMap = 1u << 4,
    kShadowOneTap = 1u << 6,
    kShadowTwoTaps = 1u << 7,
    kShadowFar = 1u << 10,  // a second, coarser map over the road ahead
    kSpots = 1u << 8,
    kWet = 1u << 9,
    kVertexLit = 1u << 11,  // the sun's and the sky's light per vertex (small devices)
    kNoFog = 1u << 12,      // wholly nearer than where the fog starts
};
// The frame's shadow look-ups, left out of what lies wholly outside the sun's maps.
constexpr unsigned kShadowFeatures = kShadowOneTap | kShadowTwoTaps | kShadowFar;

std::string defines(unsigned f) {
    auto d = [](const char* name, bool on) { return std::string("#define ") + name + (on ? " 1\n" : " 0\n"); };
    return d("TEXTURED", f & kTextured) + d("CUTOUT", f & kCutout) + d("TWO_SIDED", f & kTwoSided) +
           d("EMISSIVE", f & kEmissive) + d("EMISSIVE_MAP", f & kEmissiveMap) +
           d("SPOTS", f & kSpots) + d("WET", f & kWet) + d("VERTEX_LIT", f & kVertexLit) + d("SHADOW_FAR", f & kShadowFar) + d("FOG", !(f & kNoFog)) + "#define SHADOW_TAPS " +
           (f & kShadowTwoTaps ? "2" : f & kShadowOneTap ? "1" : "0") + "\n";
}

GLuint compile(GLenum stage, const char* body, bool common, const std::string& defs) {
    // The browser's WebGL 2 (and any GLES 3 target) takes the same sources with the ES
    // header.
    const std::string header = shaders::header(kGlEs);
    const char* parts[4] = {header.c_str(), defs.c_str(), common ? shaders::kCommon : "", body};
    const GLuint s = glCreateShader(stage);
    glShaderSource(s, 4, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        std::cerr << "velmora: a shader does not compile: " << log << "\n";
    }
    return s;
}

// Uniform values set, counted for the frame's figures.
int uniform_sets = 0;

struct Program {
    GLuint id = 0;
    unsigned frame = ~0u;  // the frame whose uniforms it has

    void build(const char* vertex, const char* fragment, bool common_vertex, bool common_fragment,
               const std::string& defs = "") {
        const GLuint v = compile(GL_VERTEX_SHADER, vertex, common_vertex, defs);
        const GLuint f = compile(GL_FRAGMENT_SHADER, fragment, common_fragment, defs);
        id = glCreateProgram();
        glAttachShader(id, v);
        glAttachShader(id, f);
        glLinkProgram(id);
        GLint ok = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048];
            glGetProgramInfoLog(id, sizeof log, nullptr, log);
            std::cerr << "velmora: a shader program does not link: " << log << "\n";
        }
        glDeleteShader(v);
        glDeleteShader(f);
    }
    // Each uniform's location and the value the program holds (a program keeps its
    // uniforms from frame to frame): a value it has already is not sent again. Most of a
    // frame's values (the sun, the sky, the fog, the shadow maps' placing) are those of
    // the frame before, and each call is a message to another process in a browser.
    struct Uniform {
        const char* key = nullptr;  // the name as callers give it: a literal, found by its address
        std::string name;           // and by its letters, for another copy of the same name
        GLint location = -1;
        int size = -1;  // bytes of the value held; -1: none yet
        alignas(16) unsigned char value[64];
    };
    std::vector<Uniform> uniforms;
    Uniform& uniform(const char* n) {
        for (Uniform& u : uniforms)
            if (u.key == n) return u;
        for (Uniform& u : uniforms)
            if (u.name == n) return u;
        Uniform& u = uniforms.emplace_back();
        u.key = n;
        u.name = n;
        u.location = glGetUniformLocation(id, n);
        return u;
    }
    // The uniform's location where the value differs from the one held (it is held from
    // now on); -1 where nothing is to be sent: the same value, or no such uniform.
    GLint changed(const char* n, const void* v, int size) {
        Uniform& u = uniform(n);
        if (u.location < 0 || (u.size == size && std::memcmp(u.value, v, std::size_t(size)) == 0)) return -1;
        std::memcpy(u.value, v, std::size_t(size));
        u.size = size;
        ++uniform_sets;
        return u.location;
    }
    // `n` is a name that lives as long as the program (a literal).
    void set(const char* n, int v) {
        if (const GLint l = changed(n, &v, sizeof v); l >= 0) glUniform1i(l, v);
    }
    void set(const char* n, float v) {
        if (const GLint l = changed(n, &v, sizeof v); l >= 0) glUniform1f(l, v);
    }
    void set(const char* n, glm::vec2 v) {
        if (const GLint l = changed(n, &v, sizeof v); l >= 0) glUniform2fv(l, 1, glm::value_ptr(v));
    }
    void set(const char* n, glm::vec3 v) {
        if (const GLint l = changed(n, &v, sizeof v); l >= 0) glUniform3fv(l, 1, glm::value_ptr(v));
    }
    void set(const char* n, glm::vec4 v) {
        if (const GLint l = changed(n, &v, sizeof v); l >= 0) glUniform4fv(l, 1, glm::value_ptr(v));
    }
    void set(const char* n, const glm::mat4& m) {
        if (const GLint l = changed(n, &m, sizeof m); l >= 0) glUniformMatrix4fv(l, 1, GL_FALSE, glm::value_ptr(m));
    }
};

struct Batch;

// One thing to draw: a mesh with its texture and per-instance data.
struct Item {
    const GpuMesh* mesh;
    GLuint texture;
    GLuint emissive_texture;
    bool two_sided;
    float cutout;
    bool mirrored;
    bool blend;
    bool casts;     // into the shadow map
    bool ground;    // a flat plane: drawn after the rest, the top ones first
    bool emissive;
    const std::vector<glm::mat4>* joints;  // skinned meshes: joint matrices
    const ModelPrimitive* skin_source;     // and their vertices at rest
    int order;                             // hierarchy order, for the blended ones
    float depth;    // nearer ones (higher ones, for the ground) are drawn first
    bool in_view;
    // Whether any of its pixels can lie in a shadow map, or in the fog: a thing wholly
    // outside the maps (or nearer than the fog) takes the variant without their work.
    bool shadowed, fogged;
    int view_class;      // a batch's: which of its runs in sight it draws (see Batch::view)
    unsigned in_shadow;  // the shadow maps it casts into, a bit each
    glm::vec3 centre;    // its bounding sphere in the world
    float radius;
    const Batch* batch;  // a batch of still things: its runs of parts
    Instance instance;
};

// What the parts of still things merged into one batch share: its draw's state.
struct BatchKey {
    GLuint texture, emissive_texture;
    float cutout;
    bool two_sided, casts, ground, emissive, closed;
    auto operator<=>(const BatchKey&) const = default;
};

// One part of a still renderer in a batch: its mesh, placed, with its colours; where its
// triangles lie in the batch's index buffer, and its bounds, so that each part is culled
// on its own and the batch is drawn as runs of the parts in sight.
struct BatchPart {
    const GpuMesh* mesh;
    Instance instance;
    bool mirrored;
    float ground;  // the height of the level's ground under it
    glm::vec3 centre;
    float radius;
    bool casts = true;  // a flat part lying on the ground shadows nothing
    GLsizei first = 0, count = 0;
    float area = 0, flat_area = 0;  // of its triangles (see Batch)
};

// Runs of a batch's index buffer: (first index, count).
using IndexRuns = std::vector<std::pair<GLsizei, GLsizei>>;

struct Batch {
    std::map<const void*, std::vector<BatchPart>> parts;  // by renderer
    std::vector<const BatchPart*> ordered;                // as they lie in the buffers
    bool dirty = true;
    GpuMesh gpu;
    glm::vec3 top{0.0f};
    glm::vec3 lo{1e30f}, hi{-1e30f};  // its bounds (what left it still counted)
    // Its buffers hold `vertices` and `indices`, with room for `vertex_room` and
    // `index_room`: what joins it is added at their end and what leaves it is no longer
    // drawn (its `dead` indices stay), so that a thing that settles or moves again changes
    // its own part of the buffers alone. They are laid out anew (neighbours together) when
    // what joins does not fit or half of them is dead.
    GLsizei vertices = 0, indices = 0, vertex_room = 0, index_room = 0, dead = 0;
    std::vector<const void*> joining;  // renderers whose parts are not in the buffers yet
    // Square metres of its triangles, and of those that face up (roads, pavements, grass):
    // whether its texture lies flat, seen at a grazing angle.
    float area = 0, flat_area = 0;
    // This frame's runs of parts to draw: in the view and in each shadow map. Those in
    // view by what their pixels need: in a shadow map's reach (1), in the fog (2).
    IndexRuns view[4], shadow[2];
};

// What decides how a renderer looks where it stands (see look_of).
struct Look {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale, size;
    int level;
    float night_glow;
    long model;
    int node;
    std::uint32_t hidden;
    bool subtree, animated;
    std::size_t mesh;
    const void* material;
    glm::vec4 colour;
    glm::vec3 emissive;
    float cutout;
    const void* texture;
    glm::vec2 offset;
};

// A renderer seen in the last frames: how long it has stood still, and whether its parts
// are in batches.
struct StillRenderer {
    Look look{};  // its place and look in the last frame
    int still_frames = 0;
    int settle = kSettleFrames;
    unsigned seen = 0;
    bool merged = false;
    std::vector<BatchKey> batches;  // where its parts are, while merged
};

// Where the instanced draws of a mesh read their instances: a stretch of the instance
// buffer kept from frame to frame for the mesh's n-th run in a list (the view, each
// shadow map), with a vertex array of its own that points there. A run whose stretch
// stayed where it was (it still holds its instances) changes nothing but the vertex
// array bound; the stretch moves only when the run outgrows it.
struct InstanceSlot {
    std::size_t base = 0, capacity = 0;  // instances
    std::size_t pointed = SIZE_MAX;      // where its vertex array's instance attributes point
    GLuint vao = 0;
    GLuint vbo = 0, ibo = 0;  // the buffers it reads (a posed walker's index buffer changes)
    unsigned used = 0;        // the frame it was last drawn in
};
struct SlotKey {
    const void* mesh;
    int list, nth;
    bool operator==(const SlotKey&) const = default;
};
struct SlotKeyHash {
    std::size_t operator()(const SlotKey& k) const {
        return std::hash<const void*>{}(k.mesh) ^ (std::size_t(k.list) << 1) ^ (std::size_t(k.nth) << 3);
    }
};

// Items that go in one draw call: items[from[at]] to items[from[at + count - 1]] of its
// list, the first of them items[item]; their instances from `first` on (the merged
// batches: the first instance, which places nothing).
struct Run {
    std::size_t item, at, count;
    std::size_t first = 0;
    InstanceSlot* slot = nullptr;
    unsigned features;  // of the item, before the frame's own (shadows, lights, rain)
    bool blend, casts, ground, shadowed, fogged;
    float depth;
};

struct Spot {
    glm::vec3 position, direction, colour;
};

// A live particle effect this frame, where it stands.
struct Effect {
    const ParticleEffect* effect;
    glm::vec3 position;
    float scale;
};

// Of a shadow map's radius: how much more ground it covers than it must, so that the
// still casters drawn into it serve while the focus moves that far.
constexpr float kShadowSlack = 1.0f / 6.0f;

// Of its distance: the radius from which a batch's part in sight is drawn with the
// shaders' variant for its own kind (in the sun's maps or not, in the fog or not) even
// where that breaks a run of its neighbours; smaller ones join their neighbours' draw
// (about 30 pixels across at the game's field of view and 720 rows).
constexpr float kSmallOnScreen = 0.05f;
// At most so many draws a frame are added by breaking runs of neighbours so.
constexpr int kExtraDraws = 32;

// Metres: the smallest bounding sphere that goes in the far shadow map.
constexpr float kFarCasterRadius = 2.5f;

// What the frame sees: the camera's frustum, and the box of the sun's shadow map (in the
// sun's view) with what lies towards the sun from it.
struct Cull {
    glm::vec4 planes[6];
    glm::mat4 light_rotation{1.0f};
    glm::vec3 light_min[2], light_max[2];  // the near map's box and the far one's
    int maps = 0;
    float shadow_radius = 0;
    float smallest = 0;  // the radius, over the distance, of the smallest thing drawn
    float small_distance = 1e30f;  // metres: how far things of kSmallRadius or less are drawn
    // Whether a sphere at this distance from the eye is big enough to draw there.
    bool big_enough(float radius, float distance) const {
        return radius > distance * smallest && (radius > kSmallRadius || distance - radius <= small_distance);
    }
    bool shadows = false;
    // Metres from the eye where the fog starts: a pixel nearer is not fogged at all.
    float fog_start = 0;
    // Whether a sphere can lie where any pixel looks up the sun's maps (their boxes,
    // widened by the look-up's step off the surface). Outside them the look-up gives
    // full light.
    bool receives(const glm::vec3& c, float r) const {
        if (!shadows) return false;
        const glm::vec3 l = glm::vec3(light_rotation * glm::vec4(c, 1));
        r += 0.5f;
        for (int k = 0; k < maps; ++k)
            if (l.x + r >= light_min[k].x && l.x - r <= light_max[k].x && l.y + r >= light_min[k].y &&
                l.y - r <= light_max[k].y && l.z + r >= light_min[k].z && l.z - r <= light_max[k].z)
                return true;
        return false;
    }
    // Whether a sphere at this distance from the eye can reach into the fog (a metre's
    // margin for a pixel's centre off the surface's point).
    bool fogged(float radius, float distance) const { return distance + radius + 1.0f > fog_start; }

    void set_view(const glm::mat4& m) {
        const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]),
            r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
        const glm::vec4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        for (int k = 0; k < 6; ++k) planes[k] = p[k] / glm::length(glm::vec3(p[k]));
    }
    bool in_view(const glm::vec3& c, float r) const {
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
        return true;
    }
    // The maps a sphere casts into (a bit each). The far map's texels are a fifth of a
    // metre: what is smaller than a person there is left out of it (its shadow would be a
    // few texels, and it costs as much to draw as a house).
    unsigned in_shadow(const glm::vec3& c, float r) const {
        if (!shadows) return 0;
        const glm::vec3 l = glm::vec3(light_rotation * glm::vec4(c, 1));
        unsigned m = 0;
        for (int k = 0; k < maps; ++k)
            if ((k == 0 || r >= kFarCasterRadius) && l.x + r >= light_min[k].x && l.x - r <= light_max[k].x &&
                l.y + r >= light_min[k].y && l.y - r <= light_max[k].y && l.z + r >= light_min[k].z &&
                l.z - r <= light_max[k].z)
                m |= 1u << k;
        return m;
    }
};

}  // namespace

struct SceneRenderer::Impl {
    explicit Impl(TextureCache& t) : textures(t) {}
    ~Impl();

    TextureCache& textures;
    bool ready = false;
    std::unordered_map<unsigned, Program> world_variants, shadow_variants;
    Program sky, particles;
    unsigned frame_no = 0;
    // The frame's uniforms, given to each variant of the world's program it uses.
    std::function<void(Program&)> frame_uniforms;
    GLuint instance_buffer = 0;
    GLuint empty_vao = 0;
    GLuint shadow_fbo = 0, shadow_map = 0;
    int shadow_w = 0, shadow_h = 0;
    // The still casters' depth (the batches'), kept from frame to frame: drawn again only
    // when a map's placement moves or a casting batch changes; each frame it is copied
    // into the frame's maps and only what moves is drawn on top.
    GLuint still_fbo = 0, still_map = 0;
    // Per map: where it lies in the sun's view (centre and half-width, metres) and
    // whether the still map holds its casters as they stand now.
    struct Placement {
        glm::vec3 centre{0.0f};
        float radius = 0;
    } placed[2];
    bool still_ok[2] = {false, false};
    // Per map, the texels (x0, y0, x1, y1 of its own square; empty where x0 >= x1) where the
    // frame's map may differ from the still one: what moved was drawn there since the copy.
    glm::ivec4 moved_area[2];
    long still_redraws = 0;  // maps of still casters drawn (the first of each placement included)
    // The maps (a bit each) whose still casters are drawn again this frame.
    unsigned stale_maps() const {
        unsigned m = 0;
        for (int k = 0; k < cull.maps; ++k)
            if (!still_ok[k]) m |= 1u << k;
        return m;
    }
    std::map<std::string, GpuMesh> meshes;
    std::deque<std::vector<glm::mat4>> joint_sets;  // this frame's skins
    std::size_t joint_sets_used = 0;
    // Skinned meshes posed on the CPU, one buffer each this frame (a software rasteriser
    // pays dearly for the per-vertex joint look-ups of a skinning shader; a few thousand
    // vertices posed here cost a fraction of that), drawn as plain meshes with the index
    // buffer of the mesh at rest.
    std::deque<GpuMesh> posed_meshes;
    std::vector<float> posed_vertices;
    void pose_skins();
    std::vector<NodePose> poses;
    std::vector<glm::mat4> node_world;
    std::vector<Item> items;
    std::vector<std::size_t> order, view_order, shadow_order[2];
    std::vector<Run> runs, shadow_runs[2];  // the near map's and the far one's
    std::vector<Effect> effects;
    Cull cull;
    std::vector<Instance> instances;
    int meshes_drawn = 0, draw_calls = 0;
    long view_triangles = 0, shadow_triangles = 0;
    double build_ms = 0;

    // The GL state as this renderer last left it in the frame, so that nothing is bound
    // twice, and the changes counted per pass.
    PassCounts counts[kPasses];
    Pass pass = kWorldPass;
    GLuint bound_program = 0, bound_vao = 0, bound_texture[3] = {0, 0, 0};
    int active_unit = 0;
    int culling = -1;                    // face culling on (1), off (0), not known (-1)
    GLenum culled = 0, front_faces = 0;  // which faces are culled and which are the front (0: not known)
    void forget_state() {
        bound_program = bound_vao = ~0u;
        for (GLuint& t : bound_texture) t = ~0u;
        active_unit = -1;
        culling = -1;
        culled = front_faces = 0;
    }
    void set_culling(bool on) {
        if (culling == int(on)) return;
        if (on) glEnable(GL_CULL_FACE);
        else glDisable(GL_CULL_FACE);
        culling = int(on);
    }
    void cull_faces(GLenum faces) {
        if (culled == faces) return;
        glCullFace(faces);
        culled = faces;
    }
    void front_face(GLenum winding) {
        if (front_faces == winding) return;
        glFrontFace(winding);
        front_faces = winding;
    }
    void begin_pass(Pass p) {
        counts[pass].uniforms += uniform_sets;
        uniform_sets = 0;
        pass = p;
    }
    void use_program(GLuint id) {
        if (id == bound_program) return;
        glUseProgram(id);
        bound_program = id;
        ++counts[pass].programs;
    }
    void bind_vao(GLuint id) {
        if (id == bound_vao) return;
        glBindVertexArray(id);
        bound_vao = id;
        ++counts[pass].vertex_arrays;
    }
    void bind_texture(int unit, GLuint id) {
        if (bound_texture[unit] == id) return;
        if (active_unit != unit) glActiveTexture(GLenum(GL_TEXTURE0 + unit)), active_unit = unit;
        glBindTexture(GL_TEXTURE_2D, id);
        bound_texture[unit] = id;
        ++counts[pass].textures;
    }
    void counted_draw() {
        ++draw_calls;
        ++counts[pass].draws;
    }

    void init();
    const GpuMesh& builtin(const std::string& name);
    GpuMesh& upload(const std::string& key, const std::vector<float>& vertices,
                          const std::vector<std::uint32_t>& indices, bool skinned, glm::vec3 centre, float radius);
    void add_model(Object& o, const Pose& pose, const MeshRenderer& r, const glm::vec3& eye, float draw_distance,
                   int order_no);
    void push(Item it, const glm::mat4& model, const glm::vec4& colour, const glm::vec3& emissive_display,
              glm::vec2 offset, const glm::vec3& eye, float draw_distance);
    void collect(Engine& engine, const glm::vec3& eye, float draw_distance, std::vector<Spot>& spots);
    std::vector<Spot> spots;  // the frame's headlights
    float night_glow = 0.0f;  // how much of their emissive the night-light materials give off
    bool beams = false;       // the headlights are on: their beams light the road, their lenses glow
    // Per model (by serial): how far its drawn parts reach from its origin at rest, and its
    // primitives' GPU meshes by (mesh, primitive), so a frame skips models out of sight
    // and looks its meshes up without building names.
    std::unordered_map<long, float> model_reach;
    std::unordered_map<std::uint64_t, const GpuMesh*> model_meshes;
    // And their images' GL textures, by (model serial, image): no names built a frame.
    std::unordered_map<std::uint64_t, GLuint> model_textures;
    GLuint model_texture(const Model& m, int image) {
        const std::uint64_t id = (std::uint64_t(m.serial) << 24) ^ std::uint64_t(image);
        auto found = model_textures.find(id);
        if (found != model_textures.end()) return found->second;
        const ModelImage& im = m.images[std::size_t(image)];
        const GLuint t = textures.get_encoded(im.key, im.encoded, m.file + ": image " + std::to_string(image));
        model_textures.emplace(id, t);
        return t;
    }
    // Still things merged: each renderer seen lately, and the batches of the cells.
    std::unordered_map<const MeshRenderer*, StillRenderer> still;
    std::map<BatchKey, Batch> batches;
    unsigned frame_count = 0;
    int batch_loads = -1, batch_level = -1;  // the scene load and quality they were made for
    bool baking = false;                     // push() gathers a renderer's parts, uncut
    float flat_caster = 0.06f;               // metres: a part on the ground thinner than this casts nothing
    int shadow_map_drawn = 0;                // the map being drawn
    std::vector<Item> baked;
    void look_of(const Object& o, const Pose& pose, const MeshRenderer& r, int level, Look& l) const;
    bool merge(Object& o, const Pose& pose, const MeshRenderer& r, const glm::vec3& eye, StillRenderer& st);
    void unmerge(const MeshRenderer* r, StillRenderer& st);
    void forget_batches();
    void rebuild_batches();
    void bake_part(BatchPart& part, std::vector<float>& v, std::vector<std::uint32_t>& idx, GLsizei vertex_at,
                   GLsizei index_at);
    glm::vec3 part_bounds_lo{0.0f}, part_bounds_hi{0.0f};  // of the parts baked since they were set
    std::vector<float> bake_vertices;                      // what a rebuild puts in a batch's buffers
    std::vector<std::uint32_t> bake_indices;
    std::vector<BatchPart*> bake_parts;
    void push_batches(const glm::vec3& eye, float draw_distance);
    void add_builtin(const Pose& pose, const MeshRenderer& r, const glm::vec3& eye, float draw_distance, int order_no);
    std::unordered_map<long, std::vector<glm::mat4>> rest_world;  // node matrices at rest
    const KindInfo* animator_kind = nullptr;                       // the registry's, found once a frame
    // The object's Animator, asked for (a type look-up per component) only where one of its
    // components is of that kind or of no kind (made in code): most objects have none.
    const Animator* animator_of(const Object& o) const {
        for (auto& c : o.components()) {
            const KindInfo* k = c->kind_info();
            if (!k || !animator_kind || k == animator_kind) return o.find<Animator>();
        }
        return nullptr;
    }
    std::vector<int> todo;                                         // nodes still to draw
    float reach_of(const Model& m);
    void ensure_shadow_map(int w, int h);
    Program& world_program(unsigned features);
    Program& shadow_program(unsigned features);
    void make_runs(const std::vector<std::size_t>& from, std::vector<Run>& out);
    std::unordered_map<SlotKey, InstanceSlot, SlotKeyHash> slots;
    std::size_t instance_top = 1;  // instances the buffer holds: the first places nothing
    // A list's runs of each mesh so far: (the list and frame counted, the count), kept from
    // frame to frame so that counting allocates nothing.
    std::unordered_map<const GpuMesh*, std::pair<unsigned, int>> run_counts;
    void place_instances();
    // Of the shadow maps' casters: all, the still ones (the batches) or those that move.
    enum Casters { kAllCasters, kStillCasters, kMovingCasters };
    void draw_runs(const std::vector<Run>& list, bool shadow_pass, bool blended, unsigned frame_features,
                   const glm::mat4& shadow_view_proj, Casters casters = kAllCasters);
    void bind_slot(const GpuMesh& m, InstanceSlot& slot);
    void draw_weather(Engine& engine, const glm::mat4& view_proj, const Object& eye, const QualityLevel& q, float time);
    // How the scene's light (sun and sky) dims what it lights, by the daylight's: the
    // smoke and the rain are grey puffs and streaks by day and near black at night.
    glm::vec3 scene_light{1.0f};
    void draw_effects(const glm::mat4& view_proj, const Object& eye, const QualityLevel& q, double now);
};

SceneRenderer::Impl::~Impl() {
    if (!ready) return;
    for (auto& [name, m] : meshes) release(m);
    for (GpuMesh& m : posed_meshes) release(m);
    forget_batches();
    for (auto& [k, slot] : slots) glDeleteVertexArrays(1, &slot.vao);
    glDeleteBuffers(1, &instance_buffer);
    glDeleteVertexArrays(1, &empty_vao);
    for (GLuint fbo : {shadow_fbo, still_fbo})
        if (fbo) glDeleteFramebuffers(1, &fbo);
    for (GLuint map : {shadow_map, still_map})
        if (map) glDeleteTextures(1, &map);
    for (auto* variants : {&world_variants, &shadow_variants})
        for (auto& [f, p] : *variants) glDeleteProgram(p.id);
    for (Program* p : {&sky, &particles}) glDeleteProgram(p->id);
}

void SceneRenderer::Impl::init() {
    ready = true;
    sky.build(shaders::kSkyVertex, shaders::kSkyFragment, false, true);
    particles.build(shaders::kParticleVertex, shaders::kParticleFragment, false, false);
    glGenBuffers(1, &instance_buffer);
    glGenVertexArrays(1, &empty_vao);
}

Program& SceneRenderer::Impl::world_program(unsigned features) {
    auto it = world_variants.find(features);
    if (it == world_variants.end()) {
        it = world_variants.emplace(features, Program{}).first;
        it->second.build(shaders::kWorldVertex, shaders::kWorldFragment, true, true, defines(features));
        use_program(it->second.id);
        it->second.set("u_texture", 0);
        it->second.set("u_shadow_map", 1);
        it->second.set("u_emissive_texture", 2);
    }
    return it->second;
}

Program& SceneRenderer::Impl::shadow_program(unsigned features) {
    auto it = shadow_variants.find(features);
    if (it == shadow_variants.end()) {
        it = shadow_variants.emplace(features, Program{}).first;
        it->second.build(shaders::kShadowVertex, shaders::kShadowFragment, false, false, defines(features));
        use_program(it->second.id);
        it->second.set("u_texture", 0);
    }
    return it->second;
}

const GpuMesh& SceneRenderer::Impl::builtin(const std::string& name) {
    auto it = meshes.find(name);
    if (it != meshes.end()) return it->second;
    const MeshArrays a = MeshArrays::build(name);
    std::vector<float> v;
    v.reserve(a.positions.size() * 8);
    float radius = 0;
    for (std::size_t i = 0; i < a.positions.size(); ++i) {
        const glm::vec3 p = a.positions[i], n = a.normals[i];
        const glm::vec2 t = a.uvs[i];
        v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y});
        radius = std::max(radius, glm::length(p));
    }
    GpuMesh& m = upload(name, v, {}, false, glm::vec3(0.0f), radius);
    m.closed = name != "plane";
    return m;
}

// The bound vertex buffer's layout: position, normal, texture coordinate, interleaved (a
// skinned mesh at rest has its joints and weights after them, read on the CPU alone: the
// walkers are posed there).
static void vertex_layout(bool skinned) {
    const GLsizei stride = GLsizei((skinned ? 16 : 8) * sizeof(float));
    const int sizes[3] = {3, 3, 2};
    std::size_t offset = 0;
    for (int k = 0; k < 3; ++k) {
        glEnableVertexAttribArray(GLuint(k));
        glVertexAttribPointer(GLuint(k), sizes[k], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
        offset += std::size_t(sizes[k]) * sizeof(float);
    }
}

GpuMesh& SceneRenderer::Impl::upload(const std::string& key, const std::vector<float>& v,
                                           const std::vector<std::uint32_t>& indices, bool skinned, glm::vec3 centre,
                                           float radius) {
    GpuMesh m;
    const int per = skinned ? 16 : 8;
    m.skinned = skinned;
    m.indexed = !indices.empty();
    m.count = GLsizei(m.indexed ? indices.size() : v.size() / std::size_t(per));
    m.centre = centre;
    m.radius = radius;
    if (!skinned) m.vertices = v, m.indices = indices;
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
    vertex_layout(skinned);
    if (m.indexed) {
        glGenBuffers(1, &m.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
    }
    glBindVertexArray(0);
    return meshes.emplace(key, m).first->second;
}

void SceneRenderer::Impl::push(Item it, const glm::mat4& model, const glm::vec4& colour,
                               const glm::vec3& emissive_display, glm::vec2 offset, const glm::vec3& eye,
                               float draw_distance) {
    const glm::vec3 c = it.mesh->centre;
    const glm::vec3 centre = glm::vec3(model[0]) * c.x + glm::vec3(model[1]) * c.y + glm::vec3(model[2]) * c.z +
                             glm::vec3(model[3]);
    const float stretch = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                    glm::length(glm::vec3(model[2]))});
    const float radius = it.mesh->radius * stretch;
    const float distance = glm::length(centre - eye);
    const float near_side = distance - radius;
    it.centre = centre;
    it.radius = radius;
    // Landscape bigger than the shadow map (hills) casts nothing into it: its own faces
    // turned from the sun are dark already, and it would fill the whole map.
    it.casts = it.casts && radius < cull.shadow_radius;
    if (!baking) {
        if (near_side > draw_distance) return;
        // What would cover less than a few pixels is not drawn (it still casts its shadow).
        it.in_view = cull.big_enough(radius, distance) && cull.in_view(centre, radius);
        it.in_shadow = it.casts ? cull.in_shadow(centre, radius) : 0u;
        if (!it.in_view && !it.in_shadow) return;
        it.shadowed = cull.receives(centre, radius);
        it.fogged = cull.fogged(radius, distance);
    }
    it.depth = it.ground ? -centre.y : near_side;
    it.mirrored = glm::determinant(glm::mat3(model)) < 0;
    it.blend = it.blend || (colour.a < 0.999f && it.cutout <= 0);
    std::memcpy(it.instance.model, glm::value_ptr(model), sizeof it.instance.model);
    std::memcpy(it.instance.colour, glm::value_ptr(colour), sizeof it.instance.colour);
    const glm::vec3 e = emissive_display;
    it.instance.emissive[0] = e.r, it.instance.emissive[1] = e.g, it.instance.emissive[2] = e.b;
    it.emissive = std::max({e.r, e.g, e.b}) > 0 || it.emissive_texture;
    it.instance.emissive[3] = it.emissive ? 1.0f : 0.0f;
    it.instance.uv[0] = offset.x, it.instance.uv[1] = offset.y, it.instance.uv[2] = 1, it.instance.uv[3] = 1;
    (baking ? baked : items).push_back(it);
}

void SceneRenderer::Impl::add_builtin(const Pose& pose, const MeshRenderer& r, const glm::vec3& eye,
                                      float draw_distance, int order_no) {
    const glm::vec3 scale = pose.scale * r.size;
    const glm::mat4 model = pose.matrix(scale);
    const Material* mat = r.drawn_material();
    Item it{};
    it.mesh = &builtin(r.mesh);
    it.texture = mat && mat->main_texture() ? textures.get(*mat->main_texture()) : 0;
    it.cutout = mat ? mat->cutout : 0;
    it.two_sided = it.cutout > 0;
    // Flat ground shadows nothing; leaving it out of the shadow map saves filling
    // the whole map with it.
    it.ground = r.mesh == "plane";
    it.casts = !it.ground;
    it.order = order_no;
    push(it, model, mat ? mat->color : glm::vec4(1.0f), mat ? mat->emissive : glm::vec3(0.0f),
         mat ? mat->main_texture_offset() : glm::vec2(0.0f), eye, draw_distance);
}

// Everything that decides how a renderer looks where it stands: the same from one frame
// to the next means it stood still. Compared whole, byte for byte (its padding zeroed),
// rather than hashed: a frame looks at every drawn renderer's.
void SceneRenderer::Impl::look_of(const Object& o, const Pose& pose, const MeshRenderer& r, int level,
                                  Look& l) const {
    std::memset(&l, 0, sizeof l);
    l.position = pose.position;
    l.rotation = pose.rotation;
    l.scale = pose.scale;
    l.size = r.size;
    l.level = level;
    l.night_glow = night_glow;
    if (const Model* m = r.model()) {
        l.model = m->serial;
        l.node = r.node_index();
        l.subtree = r.subtree;
        l.hidden = std::uint32_t(r.hide.size());
        // A model's clips move its parts without moving the object.
        const Animator* a = animator_of(o);
        l.animated = a && a->live();
    } else {
        l.mesh = std::hash<std::string>{}(r.mesh);
    }
    const Material* mat = r.drawn_material();
    l.material = mat;
    if (mat) {
        l.colour = mat->color;
        l.emissive = mat->emissive;
        l.cutout = mat->cutout;
        l.texture = mat->main_texture().get();
        l.offset = mat->main_texture_offset();
    }
}

// Puts a still renderer's parts in the batches of their cells; false (drawn on its own,
// as before) for what cannot be merged: blended or skinned parts, a live animation.
bool SceneRenderer::Impl::merge(Object& o, const Pose& pose, const MeshRenderer& r, const glm::vec3& eye,
                                StillRenderer& st) {
    if (r.model()) {
        const Animator* a = animator_of(o);
        if (a && a->live()) return false;
    }
    baked.clear();
    baking = true;
    if (r.model()) add_model(o, pose, r, eye, 0.0f, 0);
    else add_builtin(pose, r, eye, 0.0f, 0);
    baking = false;
    for (const Item& it : baked)
        if (it.blend || it.joints || it.skin_source || it.mesh->skinned || it.mesh->merged) return false;
    for (const Item& it : baked) {
        const BatchKey k{it.texture, it.emissive_texture, it.cutout, it.two_sided,
                         it.casts,   it.ground,           it.emissive, it.mesh->closed};
        Batch& b = batches[k];
        BatchPart part{it.mesh, it.instance, it.mirrored, pose.ground, it.centre, it.radius};
        b.parts[&r].push_back(part);
        if (std::find(b.joining.begin(), b.joining.end(), &r) == b.joining.end()) b.joining.push_back(&r);
        b.dirty = true;
        if (std::find(st.batches.begin(), st.batches.end(), k) == st.batches.end()) st.batches.push_back(k);
    }
    st.merged = true;
    return true;
}

void SceneRenderer::Impl::unmerge(const MeshRenderer* r, StillRenderer& st) {
    for (const BatchKey& k : st.batches) {
        auto b = batches.find(k);
        if (b == batches.end()) continue;
        Batch& batch = b->second;
        auto found = batch.parts.find(r);
        if (found == batch.parts.end()) continue;
        // Its parts stay in the buffers, no longer drawn.
        for (const BatchPart& part : found->second) {
            std::erase(batch.ordered, &part);
            batch.dead += part.count;  // none for a part still joining
            batch.area -= part.area;
            batch.flat_area -= part.flat_area;
        }
        std::erase(batch.joining, static_cast<const void*>(r));
        batch.parts.erase(found);
        batch.dirty = true;
    }
    st.batches.clear();
    st.merged = false;
}

void SceneRenderer::Impl::forget_batches() {
    for (auto& [k, b] : batches) release(b.gpu);
    batches.clear();
    still.clear();
    still_ok[0] = still_ok[1] = false;
}

// A part put in the world at the end of `v` and `idx`: colours per vertex, a mirrored
// part's faces turned back (the batch is drawn unmirrored); `vertex_at` and `index_at`
// are where those begin in the batch's buffers. Its bounds, area and whether it casts.
void SceneRenderer::Impl::bake_part(BatchPart& part, std::vector<float>& v, std::vector<std::uint32_t>& idx,
                                    GLsizei vertex_at, GLsizei index_at) {
    part.first = index_at + GLsizei(idx.size());
    glm::vec3 part_lo(1e30f), part_hi(-1e30f);
    const GpuMesh& g = *part.mesh;
    const Instance& in = part.instance;
    const glm::mat4 m = glm::make_mat4(in.model);
    const glm::mat3 n3(m);
    const std::size_t local = v.size() / kMergedFloats;  // its first vertex in v
    const std::uint32_t base = std::uint32_t(vertex_at) + std::uint32_t(local);
    const std::size_t count = g.vertices.size() / 8;
    for (std::size_t i = 0; i < count; ++i) {
        const float* src = &g.vertices[i * 8];
        const glm::vec3 p = glm::vec3(m * glm::vec4(src[0], src[1], src[2], 1.0f));
        const glm::vec3 n = n3 * glm::vec3(src[3], src[4], src[5]);
        part_lo = glm::min(part_lo, p);
        part_hi = glm::max(part_hi, p);
        v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z, src[6] * in.uv[2] + in.uv[0], src[7] * in.uv[3] + in.uv[1],
                           in.colour[0], in.colour[1], in.colour[2], in.colour[3], in.emissive[0], in.emissive[1],
                           in.emissive[2], in.emissive[3]});
    }
    part.area = part.flat_area = 0;
    const std::size_t corners = g.indexed ? g.indices.size() : count;
    for (std::size_t t = 0; t + 2 < corners; t += 3) {
        std::uint32_t c[3];
        for (int k = 0; k < 3; ++k) c[k] = g.indexed ? g.indices[t + std::size_t(k)] : std::uint32_t(t) + std::uint32_t(k);
        if (part.mirrored) std::swap(c[1], c[2]);
        idx.insert(idx.end(), {base + c[0], base + c[1], base + c[2]});
        auto at = [&](std::uint32_t k) { return glm::make_vec3(&v[(local + k) * kMergedFloats]); };
        const glm::vec3 p0 = at(c[0]);
        const glm::vec3 cross = glm::cross(at(c[1]) - p0, at(c[2]) - p0);
        const float area = glm::length(cross);
        part.area += area;
        if (std::abs(cross.y) > 0.9f * area) part.flat_area += area;
    }
    part.count = index_at + GLsizei(idx.size()) - part.first;
    if (count) {
        part_bounds_lo = glm::min(part_bounds_lo, part_lo);
        part_bounds_hi = glm::max(part_bounds_hi, part_hi);
    }
    // Flat on the ground (road surfaces, lines, paving, a lake): nothing lies under it to
    // be shadowed, and in the sun's maps it would cover the most texels.
    part.casts = !(part_hi.y - part_lo.y < flat_caster && part_lo.y < part.ground + 0.35f);
}

// Each changed batch's buffers brought up to date: what joined it added at their end, or
// (when it does not fit, or half the buffers are of parts that left) all its parts laid
// out anew, neighbours together and the ground's higher layers first.
void SceneRenderer::Impl::rebuild_batches() {
    std::vector<float>& v = bake_vertices;
    std::vector<std::uint32_t>& idx = bake_indices;
    bool rebuilt = false;
    for (auto b = batches.begin(); b != batches.end();) {
        Batch& batch = b->second;
        if (!batch.dirty) {
            ++b;
            continue;
        }
        rebuilt = true;
        batch.dirty = false;
        // What the still casters' maps hold has changed.
        if (b->first.casts) still_ok[0] = still_ok[1] = false;
        if (batch.parts.empty()) {
            release(batch.gpu);
            b = batches.erase(b);
            continue;
        }
        GpuMesh& g = batch.gpu;
        v.clear();
        idx.clear();
        part_bounds_lo = batch.lo, part_bounds_hi = batch.hi;
        // What joins, at the end of the buffers where it fits.
        bool anew = !g.vao || batch.dead * 2 > batch.indices;
        std::size_t joined = batch.ordered.size();
        if (!anew)
            for (const void* r : batch.joining) {
                auto found = batch.parts.find(r);
                if (found == batch.parts.end()) continue;
                for (BatchPart& part : found->second) {
                    bake_part(part, v, idx, batch.vertices, batch.indices);
                    batch.ordered.push_back(&part);
                }
            }
        if (!anew && (batch.vertices + GLsizei(v.size() / kMergedFloats) > batch.vertex_room ||
                      batch.indices + GLsizei(idx.size()) > batch.index_room)) {
            anew = true;
            batch.ordered.resize(joined);
        }
        batch.joining.clear();
        if (!anew) {
            // (Where parts only left, nothing is sent.)
            if (!v.empty()) {
                glBindVertexArray(g.vao);
                glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
                glBufferSubData(GL_ARRAY_BUFFER, GLintptr(batch.vertices) * kMergedFloats * GLintptr(sizeof(float)),
                                GLsizeiptr(v.size() * sizeof(float)), v.data());
                glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, GLintptr(batch.indices) * GLintptr(sizeof(std::uint32_t)),
                                GLsizeiptr(idx.size() * sizeof(std::uint32_t)), idx.data());
                glBindVertexArray(0);
            }
            batch.vertices += GLsizei(v.size() / kMergedFloats);
            batch.indices += GLsizei(idx.size());
            for (std::size_t k = joined; k < batch.ordered.size(); ++k) {
                batch.area += batch.ordered[k]->area;
                batch.flat_area += batch.ordered[k]->flat_area;
            }
        } else {
            v.clear();
            idx.clear();
            std::vector<BatchPart*>& parts = bake_parts;
            parts.clear();
            for (auto& [r, list] : batch.parts)
                for (BatchPart& part : list) parts.push_back(&part);
            // Neighbours next to each other, so that the parts in sight make few runs; the
            // ground's higher layers first (lines and roads before what lies under them).
            auto cell = [](const BatchPart* p) {
                return std::pair(int(std::floor(p->centre.x / kMergeCell)), int(std::floor(p->centre.z / kMergeCell)));
            };
            std::stable_sort(parts.begin(), parts.end(), [&](const BatchPart* x, const BatchPart* y) {
                if (b->first.ground && x->centre.y != y->centre.y) return x->centre.y > y->centre.y;
                return cell(x) < cell(y);
            });
            batch.ordered.assign(parts.begin(), parts.end());
            part_bounds_lo = glm::vec3(1e30f), part_bounds_hi = glm::vec3(-1e30f);
            batch.area = batch.flat_area = 0;
            for (BatchPart* part : parts) {
                bake_part(*part, v, idx, 0, 0);
                batch.area += part->area;
                batch.flat_area += part->flat_area;
            }
            batch.vertices = GLsizei(v.size() / kMergedFloats);
            batch.indices = GLsizei(idx.size());
            batch.dead = 0;
            // Room for a few more to join before the next laying out.
            batch.vertex_room = batch.vertices + batch.vertices / 4 + 256;
            batch.index_room = batch.indices + batch.indices / 4 + 768;
            if (!g.vao) {
                glGenVertexArrays(1, &g.vao);
                glGenBuffers(1, &g.vbo);
                glGenBuffers(1, &g.ibo);
                glBindVertexArray(g.vao);
                glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
                const GLsizei stride = GLsizei(kMergedFloats * sizeof(float));
                // Position, normal, texture coordinate; colour and emissive per vertex where
                // the instanced draws have them per instance.
                const int loc[5] = {0, 1, 2, 9, 10}, size[5] = {3, 3, 2, 4, 4}, at[5] = {0, 3, 6, 8, 12};
                for (int k = 0; k < 5; ++k) {
                    glEnableVertexAttribArray(GLuint(loc[k]));
                    glVertexAttribPointer(GLuint(loc[k]), size[k], GL_FLOAT, GL_FALSE, stride,
                                          reinterpret_cast<void*>(std::size_t(at[k]) * sizeof(float)));
                }
                // The placement and texture offset of the frame's first instance: none.
                glBindBuffer(GL_ARRAY_BUFFER, instance_buffer);
                for (int k : {0, 1, 2, 3, 6}) {
                    const GLuint l = GLuint(5 + k);
                    glEnableVertexAttribArray(l);
                    glVertexAttribPointer(l, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                          reinterpret_cast<void*>(std::size_t(k) * 4 * sizeof(float)));
                    glVertexAttribDivisor(l, 1);
                }
                glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
            } else {
                glBindVertexArray(g.vao);
            }
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch.vertex_room) * kMergedFloats * GLsizeiptr(sizeof(float)),
                         nullptr, GL_STATIC_DRAW);
            glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(v.size() * sizeof(float)), v.data());
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(batch.index_room) * GLsizeiptr(sizeof(std::uint32_t)),
                         nullptr, GL_STATIC_DRAW);
            glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(idx.size() * sizeof(std::uint32_t)), idx.data());
            glBindVertexArray(0);
        }
        batch.lo = part_bounds_lo, batch.hi = part_bounds_hi;
        g.merged = true;
        g.indexed = true;
        g.count = batch.indices;
        g.closed = b->first.closed;
        g.centre = (batch.lo + batch.hi) * 0.5f;
        g.radius = glm::length(batch.hi - batch.lo) * 0.5f;
        batch.top = batch.hi;
        ++b;
    }
    if (!rebuilt) return;
    // Anisotropic filtering for the textures that lie mostly flat.
    std::unordered_map<GLuint, std::pair<float, float>> areas;  // texture: flat, all
    for (const auto& [key, batch] : batches) {
        auto& a = areas[key.texture];
        a.first += batch.flat_area, a.second += batch.area;
    }
    for (const auto& [texture, a] : areas) textures.set_lies_flat(texture, a.first > 0.5f * a.second);
}

// The parts of each batch in sight or in the sun's maps, culled one by one as the
// renderers drawn on their own are, as runs of the batch's index buffer; each batch with
// any an item of the frame.
static void add_run(IndexRuns& runs, GLsizei first, GLsizei count) {
    if (!runs.empty() && runs.back().first + runs.back().second == first) runs.back().second += count;
    else runs.emplace_back(first, count);
}

void SceneRenderer::Impl::push_batches(const glm::vec3& eye, float draw_distance) {
    const unsigned stale = stale_maps();
    int extra_draws = kExtraDraws;
    for (auto& [k, b] : batches) {
        for (IndexRuns& v : b.view) v.clear();
        b.shadow[0].clear();
        b.shadow[1].clear();
        float nearest[4] = {1e30f, 1e30f, 1e30f, 1e30f};
        // Neighbours in sight are one draw: a stretch of them takes what any of its parts
        // needs. A part of another kind starts a draw of its own only where that saves
        // pixels: a small one on the screen joins a stretch that already does what it
        // needs, or one of small parts only (which then does what it needs too); a big one
        // joins a stretch of small parts only that needs no more than it does. So the
        // kinds cost few draws more than none, and a big part is never drawn with more
        // work than its own. Past kExtraDraws such breaks in a frame, neighbours stay
        // together.
        struct {
            GLsizei first = 0, count = 0;
            int kind = 0;
            bool big = false;  // a big part is in it
            float nearest = 1e30f;
        } stretch;
        // The view's runs named apart: the web build's compiler (clang 14) takes no
        // structured binding into a lambda.
        auto end_stretch = [&, &view = b.view] {
            if (stretch.count == 0) return;
            add_run(view[stretch.kind], stretch.first, stretch.count);
            nearest[stretch.kind] = std::min(nearest[stretch.kind], stretch.nearest);
            stretch.count = 0;
        };
        for (const BatchPart* part : b.ordered) {
            const float distance = glm::length(part->centre - eye);
            const float near_side = distance - part->radius;
            if (near_side > draw_distance) continue;
            if (cull.big_enough(part->radius, distance) && cull.in_view(part->centre, part->radius)) {
                const int c = (cull.receives(part->centre, part->radius) ? 1 : 0) |
                              (cull.fogged(part->radius, distance) ? 2 : 0);
                const bool small = part->radius < kSmallOnScreen * distance;
                const bool within = (c | stretch.kind) == stretch.kind, covers = (c | stretch.kind) == c;
                const bool next_to = stretch.count > 0 && stretch.first + stretch.count == part->first;
                bool joins = next_to && (c == stretch.kind || (small ? within || !stretch.big : !stretch.big && covers));
                if (next_to && !joins && extra_draws-- <= 0) joins = true;
                if (joins) {
                    stretch.count += part->count;
                    stretch.kind |= c;
                    stretch.big = stretch.big || !small;
                    stretch.nearest = std::min(stretch.nearest, near_side);
                } else {
                    end_stretch();
                    stretch.first = part->first, stretch.count = part->count, stretch.kind = c;
                    stretch.big = !small;
                    stretch.nearest = near_side;
                }
            }
            // The still casters go in the maps only when these are drawn again.
            if (!k.casts || !part->casts || !stale) continue;
            const unsigned maps = cull.in_shadow(part->centre, part->radius) & stale;
            for (unsigned m = 0; m < 2; ++m)
                if (maps >> m & 1u) add_run(b.shadow[m], part->first, part->count);
        }
        end_stretch();
        // An item for each kind of run in sight; the first of them also carries the
        // batch's runs in the shadow maps.
        unsigned in_shadow = (b.shadow[0].empty() ? 0u : 1u) | (b.shadow[1].empty() ? 0u : 2u);
        for (int c = 0; c < 4; ++c) {
            if (b.view[c].empty() && !(c == 3 && in_shadow)) continue;
            Item it{};
            it.mesh = &b.gpu;
            it.batch = &b;
            it.texture = k.texture;
            it.emissive_texture = k.emissive_texture;
            it.cutout = k.cutout;
            it.two_sided = k.two_sided;
            it.casts = k.casts;
            it.ground = k.ground;
            it.emissive = k.emissive;
            it.in_view = !b.view[c].empty();
            it.in_shadow = in_shadow;
            in_shadow = 0;
            it.shadowed = c & 1;
            it.fogged = c & 2;
            it.view_class = c;
            it.depth = k.ground ? -b.top.y : nearest[c];
            it.centre = b.gpu.centre;
            it.radius = b.gpu.radius;
            it.order = -1;
            items.push_back(it);
        }
    }
}

float SceneRenderer::Impl::reach_of(const Model& m) {
    auto found = model_reach.find(m.serial);
    if (found != model_reach.end()) return found->second;
    std::vector<glm::mat4> world;
    m.world_matrices(m.rest_pose(), world);
    float reach = 0;
    for (std::size_t n = 0; n < m.nodes.size(); ++n) {
        if (m.nodes[n].mesh < 0) continue;
        const glm::mat4& w = world[n];
        const float stretch =
            std::max({glm::length(glm::vec3(w[0])), glm::length(glm::vec3(w[1])), glm::length(glm::vec3(w[2]))});
        for (const ModelPrimitive& p : m.meshes[std::size_t(m.nodes[n].mesh)])
            reach = std::max(reach, glm::length(glm::vec3(w * glm::vec4(p.centre, 1))) + p.radius * stretch);
    }
    reach = reach * 1.25f + 1.0f;  // room for clips to move the parts
    model_reach[m.serial] = reach;
    return reach;
}

void SceneRenderer::Impl::add_model(Object& o, const Pose& pose, const MeshRenderer& r, const glm::vec3& eye,
                                    float draw_distance, int order_no) {
    const Model& m = *r.model();
    if (r.node.empty() && r.subtree && !baking) {
        // The whole model: nothing to do when it all lies out of sight (a walker's limbs
        // and a growing balloon are kept in by the reach's margin).
        const glm::vec3 sc = pose.scale * r.size;
        const float reach = reach_of(m) * std::max({std::abs(sc.x), std::abs(sc.y), std::abs(sc.z)});
        const glm::vec3 at = pose.position;
        if (glm::length(at - eye) - reach > draw_distance) return;
        if (!cull.in_view(at, reach) && !cull.in_shadow(at, reach)) return;
    }
    const Animator* animator = animator_of(o);
    // A still model's nodes stand as at rest: worked out once per model.
    const std::vector<glm::mat4>* pose_world = &node_world;
    if (animator && animator->live() && animator->model_pose().size() == m.nodes.size()) {
        m.world_matrices(animator->model_pose(), node_world);
    } else {
        std::vector<glm::mat4>& rest = rest_world[m.serial];
        if (rest.size() != m.nodes.size()) m.world_matrices(m.rest_pose(), rest);
        pose_world = &rest;
    }
    const std::vector<glm::mat4>& pose_at = *pose_world;
    const int start = r.node.empty() ? -1 : r.node_index();
    // An expanded model's own renderer draws nothing: its parts are children.
    if ((!r.node.empty() && start < 0) || (!r.subtree && start < 0)) return;
    const glm::vec3 scale = pose.scale * r.size;
    glm::mat4 base = pose.matrix(scale);
    // A named node stands where the object stands.
    if (start >= 0) base = base * glm::inverse(pose_at[std::size_t(start)]);
    const Material* tint = r.drawn_material();
    todo.clear();
    if (start >= 0) todo.push_back(start);
    else todo.assign(m.roots.begin(), m.roots.end());
    while (!todo.empty()) {
        const int n = todo.back();
        todo.pop_back();
        const ModelNode& node = m.nodes[std::size_t(n)];
        if (!r.hide.empty() && std::find(r.hide.begin(), r.hide.end(), node.name) != r.hide.end()) continue;
        // A node drawn alone (an expanded part) leaves its children to their own objects.
        if (r.subtree)
            for (int c : node.children) todo.push_back(c);
        if (node.mesh < 0) continue;
        const glm::mat4 model = base * pose_at[std::size_t(n)];
        const std::vector<glm::mat4>* joints = nullptr;
        if (node.skin >= 0) {
            const ModelSkin& skin = m.skins[std::size_t(node.skin)];
            if (joint_sets_used == joint_sets.size()) joint_sets.emplace_back();
            std::vector<glm::mat4>& js = joint_sets[joint_sets_used++];
            js.resize(skin.joints.size());
            const glm::mat4 to_mesh = glm::inverse(pose_at[std::size_t(n)]);
            for (std::size_t j = 0; j < skin.joints.size(); ++j)
                js[j] = to_mesh * pose_at[std::size_t(skin.joints[j])] * skin.inverse_bind[j];
            if (!js.empty()) joints = &js;
        }
        const std::vector<ModelPrimitive>& prims = m.meshes[std::size_t(node.mesh)];
        for (std::size_t k = 0; k < prims.size(); ++k) {
            const ModelPrimitive& p = prims[k];
            const std::uint64_t id = (std::uint64_t(m.serial) << 32) ^ (std::uint64_t(node.mesh) << 12) ^ std::uint64_t(k);
            const GpuMesh*& cached = model_meshes[id];
            if (!cached) {
                const std::string key =
                    "model:" + std::to_string(m.serial) + ":" + std::to_string(node.mesh) + ":" + std::to_string(k);
                auto found = meshes.find(key);
                cached = found != meshes.end() ? &found->second
                                               : &upload(key, p.vertices, p.indices, p.skinned, p.centre, p.radius);
            }
            const GpuMesh& g = *cached;
            Item it{};
            it.mesh = &g;
            it.order = order_no;
            it.casts = true;
            it.joints = p.skinned ? joints : nullptr;
            it.skin_source = it.joints ? &p : nullptr;
            glm::vec4 colour(1.0f);
            glm::vec3 emissive(0.0f);
            if (p.material >= 0) {
                const ModelMaterial& mm = m.materials[std::size_t(p.material)];
                // Colours of glTF are linear; the shaders take display colours.
                colour = glm::vec4(glm::pow(glm::vec3(mm.base_colour), glm::vec3(1 / 2.2f)), mm.base_colour.a);
                emissive = glm::pow(glm::max(mm.emissive, glm::vec3(0.0f)), glm::vec3(1 / 2.2f));
                if (mm.beam_light) emissive *= beams ? 1.0f : 0.0f;
                else if (mm.night_light) emissive *= night_glow;
                if (mm.base_image >= 0) it.texture = model_texture(m, mm.base_image);
                if (mm.emissive_image >= 0) it.emissive_texture = model_texture(m, mm.emissive_image);
                it.cutout = mm.alpha == ModelMaterial::Alpha::Mask ? std::max(0.01f, mm.cutoff) : 0.0f;
                it.blend = mm.alpha == ModelMaterial::Alpha::Blend;
                it.two_sided = mm.double_sided;
            }
            glm::vec2 offset(0.0f);
            if (tint) {
                colour *= tint->color;
                emissive = glm::max(emissive, tint->emissive);
                offset = tint->main_texture_offset();
            }
            // An emissive map scales the emissive colour: with none (lit windows by day)
            // it gives nothing, and is not read.
            if (std::max({emissive.r, emissive.g, emissive.b}) <= 0) it.emissive_texture = 0;
            push(it, model, colour, emissive, offset, eye, draw_distance);
        }
    }
}

// A run's own vertex array: the mesh's vertices and indices, and the instance
// attributes (one step an instance) pointing at its stretch of the instance buffer, set
// only when it is made or the stretch moved. Every GL call counts where each one is a
// message to another process (WebGL): pointing a mesh's one vertex array at each run's
// instances anew was half of a frame's calls.
void SceneRenderer::Impl::bind_slot(const GpuMesh& m, InstanceSlot& slot) {
    if (!slot.vao || slot.vbo != m.vbo) {
        if (!slot.vao) glGenVertexArrays(1, &slot.vao);
        bind_vao(slot.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        vertex_layout(m.skinned);
        for (int k = 0; k < 7; ++k) {
            glEnableVertexAttribArray(GLuint(5 + k));
            glVertexAttribDivisor(GLuint(5 + k), 1);
        }
        slot.vbo = m.vbo;
        slot.ibo = ~0u;
        slot.pointed = SIZE_MAX;
    } else {
        bind_vao(slot.vao);
    }
    if (slot.ibo != m.index_buffer()) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.index_buffer());
        slot.ibo = m.index_buffer();
    }
    if (slot.pointed == slot.base) return;
    const std::size_t base = slot.base * sizeof(Instance);
    glBindBuffer(GL_ARRAY_BUFFER, instance_buffer);
    for (int k = 0; k < 7; ++k)
        glVertexAttribPointer(GLuint(5 + k), 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + std::size_t(k) * 4 * sizeof(float)));
    slot.pointed = slot.base;
}

// A component as one of the drawn classes: one of a named kind is its class (no type
// look-up); the rest are asked.
template <class T>
static T* as_kind(Component& c, const KindInfo* kind, const KindInfo* wanted) {
    if (!kind) return dynamic_cast<T*>(&c);
    return kind == wanted ? static_cast<T*>(&c) : nullptr;
}

void SceneRenderer::Impl::collect(Engine& engine, const glm::vec3& eye, float draw_distance, std::vector<Spot>& spots) {
    items.clear();
    effects.clear();
    joint_sets_used = 0;
    int order_no = 0;
    // Components made from scene files name their kind: the others are passed over
    // without asking their type three times.
    const Registry& registry = engine.registry();
    const KindInfo* drawn[3] = {registry.find(MeshRenderer::kind_name()), registry.find(ParticleEffect::kind_name()),
                                registry.find(VehicleController::kind_name())};
    animator_kind = registry.find(Animator::kind_name());
    // Batches belong to the scene and quality they were made for.
    ++frame_count;
    const int level = int(std::lround(cull.shadow_radius * 16));  // what decides who casts
    if (engine.scenes().loads() != batch_loads || level != batch_level) {
        forget_batches();
        batch_loads = engine.scenes().loads();
        batch_level = level;
    }
    Look look;
    for_each_posed(engine, [&](Object& o, const Pose& pose) {
        for (auto& c : o.components()) {
            const KindInfo* k = c->kind_info();
            if (k && k != drawn[0] && k != drawn[1] && k != drawn[2]) continue;
            auto* v = as_kind<VehicleController>(*c, k, drawn[2]);
            if (v && v->live()) {
                // Two headlights at the front of the vehicle's box, dipped to the road.
                glm::vec3 size(2.5f, 3.0f, 10.0f), centre(0, 1.5f, 0);
                if (auto* box = o.find<BoxCollider>()) size = box->size, centre = box->center;
                const glm::mat4 m = pose.matrix();
                const glm::vec3 forward = glm::normalize(glm::vec3(m * glm::vec4(0, -0.12f, 1, 0)));
                for (float side : {-1.0f, 1.0f}) {
                    const glm::vec3 local(side * size.x * 0.35f, std::max(0.7f, centre.y - size.y * 0.3f),
                                          centre.z + size.z * 0.5f + 0.05f);
                    spots.push_back({glm::vec3(m * glm::vec4(local, 1)), forward, glm::vec3(1.0f, 0.93f, 0.8f)});
                }
                continue;
            }
            auto* e = as_kind<ParticleEffect>(*c, k, drawn[1]);
            if (e && e->live()) {
                const float k = std::max({std::abs(pose.scale.x), std::abs(pose.scale.y), std::abs(pose.scale.z)});
                const float reach = (std::max(e->radius, e->height) + e->size) * k;
                if (glm::length(pose.position - eye) - reach <= draw_distance && cull.in_view(pose.position, reach))
                    effects.push_back({e, pose.position, k});
                continue;
            }
            auto* r = as_kind<MeshRenderer>(*c, k, drawn[0]);
            if (!r || !r->live() || !r->shown) continue;
            ++meshes_drawn;
            // What has stood still for a while is drawn with its cell's batches, until it
            // moves or changes its look.
            StillRenderer& st = still[r];
            st.seen = frame_count;
            look_of(o, pose, *r, level, look);
            const bool same = std::memcmp(&look, &st.look, sizeof look) == 0;
            if (st.merged) {
                if (same) continue;
                unmerge(r, st);
                st.settle = std::min(st.settle * 4, 1 << 20);
            }
            if (!same) std::memcpy(&st.look, &look, sizeof look), st.still_frames = 0;
            else if (++st.still_frames == st.settle && merge(o, pose, *r, eye, st)) continue;
            if (r->model()) {
                add_model(o, pose, *r, eye, draw_distance, order_no++);
                continue;
            }
            add_builtin(pose, *r, eye, draw_distance, order_no++);
        }
    });
    // Renderers gone since the last frame leave their batches.
    for (auto it = still.begin(); it != still.end();) {
        if (it->second.seen == frame_count) {
            ++it;
            continue;
        }
        if (it->second.merged) unmerge(it->first, it->second);
        it = still.erase(it);
    }
    rebuild_batches();
    push_batches(eye, draw_distance);

    pose_skins();
    // Opaque ones sorted to share draws; blended ones after them in hierarchy order.
    order.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Item &x = items[a], &y = items[b];
        if (x.blend != y.blend) return !x.blend;
        if (x.blend) return x.order < y.order;
        if (x.mesh != y.mesh) return x.mesh < y.mesh;
        if (x.texture != y.texture) return x.texture < y.texture;
        if (x.emissive_texture != y.emissive_texture) return x.emissive_texture < y.emissive_texture;
        if (x.two_sided != y.two_sided) return x.two_sided < y.two_sided;
        if (x.cutout != y.cutout) return x.cutout < y.cutout;
        if (x.mirrored != y.mirrored) return x.mirrored < y.mirrored;
        if (x.casts != y.casts) return x.casts < y.casts;
        if (x.ground != y.ground) return x.ground < y.ground;
        if (x.emissive != y.emissive) return x.emissive < y.emissive;
        if (x.shadowed != y.shadowed) return x.shadowed < y.shadowed;
        if (x.fogged != y.fogged) return x.fogged < y.fogged;
        if (x.batch != y.batch) return x.batch < y.batch;
        if (x.depth != y.depth) return x.depth < y.depth;
        return x.order < y.order;
    });
    // The camera's draws, then the shadow map's, from one buffer.
    view_order.clear();
    for (auto& o : shadow_order) o.clear();
    for (std::size_t i : order) {
        if (items[i].in_view) view_order.push_back(i);
        for (unsigned k = 0; k < 2; ++k)
            if ((items[i].in_shadow >> k & 1u) && !items[i].blend) shadow_order[k].push_back(i);
    }
    make_runs(view_order, runs);
    make_runs(shadow_order[0], shadow_runs[0]);
    make_runs(shadow_order[1], shadow_runs[1]);
    place_instances();
    glBindBuffer(GL_ARRAY_BUFFER, instance_buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(Instance)), instances.data(), GL_STREAM_DRAW);
}

void SceneRenderer::Impl::pose_skins() {
    std::size_t used = 0;
    for (Item& it : items) {
        if (!it.joints || !it.skin_source) continue;
        const ModelPrimitive& p = *it.skin_source;
        const std::vector<glm::mat4>& js = *it.joints;
        const std::size_t n = p.vertices.size() / 16;
        posed_vertices.resize(n * 8);
        const float* src = p.vertices.data();
        float* out = posed_vertices.data();
        // Written out on floats: the joints are placements (no projection), so each
        // vertex blends three rows of its joints' matrices; a vertex on one joint alone
        // (most of the walkers' boxes) takes that joint's as it is.
        for (std::size_t v = 0; v < n; ++v, src += 16, out += 8) {
            float blended[16];
            const float* m = blended;
            const float* w = src + 12;
            auto joint = [&](int k) {
                return glm::value_ptr(js[std::min(std::size_t(src[8 + k]), js.size() - 1)]);
            };
            if (w[0] == 1.0f && w[1] <= 0 && w[2] <= 0 && w[3] <= 0) {
                m = joint(0);
            } else {
                for (int i = 0; i < 16; ++i) blended[i] = 0.0f;
                for (int k = 0; k < 4; ++k) {
                    if (w[k] <= 0) continue;
                    const float* j = joint(k);
                    for (int c = 0; c < 4; ++c)
                        for (int r = 0; r < 3; ++r) blended[c * 4 + r] += j[c * 4 + r] * w[k];
                }
            }
            const float x = src[0], y = src[1], z = src[2], nx = src[3], ny = src[4], nz = src[5];
            for (int r = 0; r < 3; ++r) {
                out[r] = m[r] * x + m[4 + r] * y + m[8 + r] * z + m[12 + r];
                out[3 + r] = m[r] * nx + m[4 + r] * ny + m[8 + r] * nz;
            }
            out[6] = src[6], out[7] = src[7];
        }
        // Its vertices alone: the runs' own vertex arrays read them with the index
        // buffer of the mesh at rest (see bind_slot).
        if (used == posed_meshes.size()) {
            GpuMesh m;
            glGenBuffers(1, &m.vbo);
            posed_meshes.push_back(m);
        }
        GpuMesh& m = posed_meshes[used++];
        const GpuMesh& rest = *it.mesh;
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(posed_vertices.size() * sizeof(float)), posed_vertices.data(),
                     GL_STREAM_DRAW);
        m.count = rest.count;
        m.indexed = rest.indexed;
        m.rest_ibo = rest.ibo;
        m.centre = rest.centre;
        m.radius = rest.radius;
        it.mesh = &m;
        it.joints = nullptr;
    }
}

// Each instanced run's instances written into its stretch of the buffer (see
// InstanceSlot): the mesh's n-th run in the list keeps the stretch it had while its
// instances fit. Stretches go by powers of two; the buffer is laid out afresh when it has
// grown to four times what the frame uses (stretches of runs no longer drawn).
void SceneRenderer::Impl::place_instances() {
    std::size_t wanted = 0;
    for (const auto* list : {&runs, &shadow_runs[0], &shadow_runs[1]})
        for (const Run& r : *list) wanted += std::bit_ceil(r.count);
    if (instance_top > 1024 && instance_top > 4 * (wanted + 1)) {
        for (auto it = slots.begin(); it != slots.end();) {
            if (frame_count - it->second.used > 600) {
                glDeleteVertexArrays(1, &it->second.vao);
                it = slots.erase(it);
                continue;
            }
            it->second.capacity = 0;  // a new stretch at its next draw
            ++it;
        }
        instance_top = 1;
    }
    instances.resize(instance_top);
    // The first instance places nothing: the merged batches read it.
    Instance none{};
    for (int k = 0; k < 4; ++k) none.model[k * 5] = 1;
    none.uv[2] = none.uv[3] = 1;
    instances[0] = none;
    const std::vector<std::size_t>* froms[3] = {&view_order, &shadow_order[0], &shadow_order[1]};
    std::vector<Run>* lists[3] = {&runs, &shadow_runs[0], &shadow_runs[1]};
    for (int l = 0; l < 3; ++l) {
        const unsigned counting = frame_count * 3 + unsigned(l);
        for (Run& r : *lists[l]) {
            const GpuMesh* mesh = items[r.item].mesh;
            if (mesh->merged) continue;
            auto& [counted, nth] = run_counts[mesh];
            if (counted != counting) counted = counting, nth = 0;
            InstanceSlot& slot = slots[SlotKey{mesh, l, nth++}];
            if (slot.capacity < r.count) {
                slot.capacity = std::bit_ceil(r.count);
                slot.base = instance_top;
                instance_top += slot.capacity;
                instances.resize(instance_top);
            }
            slot.used = frame_count;
            for (std::size_t j = 0; j < r.count; ++j)
                instances[slot.base + j] = items[(*froms[l])[r.at + j]].instance;
            r.first = slot.base;
            r.slot = &slot;
        }
    }
}

void SceneRenderer::Impl::make_runs(const std::vector<std::size_t>& from, std::vector<Run>& out) {
    out.clear();
    std::size_t i = 0;
    while (i < from.size()) {
        const Item& first = items[from[i]];
        std::size_t run = 1;
        if (!first.blend && !first.joints)
            while (i + run < from.size()) {
                const Item& next = items[from[i + run]];
                if (next.blend || next.joints || next.casts != first.casts || next.mesh != first.mesh ||
                    next.texture != first.texture || next.emissive_texture != first.emissive_texture ||
                    next.two_sided != first.two_sided || next.cutout != first.cutout ||
                    next.mirrored != first.mirrored || next.ground != first.ground || next.emissive != first.emissive ||
                    next.shadowed != first.shadowed || next.fogged != first.fogged || next.batch || first.batch)
                    break;
                ++run;
            }
        unsigned f = 0;
        if (first.texture) f |= kTextured;
        if (first.cutout > 0) f |= kCutout;
        if (first.two_sided) f |= kTwoSided;
        if (first.emissive) f |= kEmissive;
        if (first.emissive_texture) f |= kEmissiveMap;
        // Sorted nearest first within the run: its first item is its nearest (highest).
        out.push_back({from[i], i, run, 0, nullptr, f, first.blend, first.casts, first.ground, first.shadowed,
                       first.fogged, first.depth});
        i += run;
    }
    // Near things first and the ground after them, its top layers (lines, roads) before
    // what lies under them, so that hidden surfaces fail the depth test before they are
    // shaded; blended ones last, in hierarchy order.
    // (In the list's order where these are alike: a sort with no buffer of its own.)
    std::sort(out.begin(), out.end(), [](const Run& a, const Run& b) {
        if (a.blend != b.blend) return !a.blend;
        if (!a.blend && a.ground != b.ground) return !a.ground;
        if (!a.blend && a.depth != b.depth) return a.depth < b.depth;
        return a.at < b.at;
    });
}

void SceneRenderer::Impl::draw_runs(const std::vector<Run>& list, bool shadow_pass, bool blended,
                                    unsigned frame_features, const glm::mat4& shadow_view_proj, Casters casters) {
    for (const Run& run : list) {
        if (run.blend != blended || (shadow_pass && (run.blend || !run.casts))) continue;
        const Item& first = items[run.item];
        if (casters != kAllCasters && (first.batch != nullptr) != (casters == kStillCasters)) continue;
        Program* p;
        if (shadow_pass) {
            // Only what shapes the depth: cut-outs.
            unsigned f = run.features & kCutout;
            if (f & kCutout) f |= run.features & kTextured;
            p = &shadow_program(f);
            if (p->frame != frame_no) {
                use_program(p->id);
                p->set("u_view_proj", shadow_view_proj);
                p->frame = frame_no;
            }
        } else {
            unsigned f = run.features | frame_features;
            if (!run.shadowed) f &= ~kShadowFeatures;
            if (!run.fogged) f |= kNoFog;
            p = &world_program(f);
            if (p->frame != frame_no) {
                use_program(p->id);
                frame_uniforms(*p);
                p->frame = frame_no;
            }
        }
        use_program(p->id);
        if (first.mesh->merged) bind_vao(first.mesh->vao);
        else bind_slot(*first.mesh, *run.slot);
        if (run.features & kCutout) p->set("u_cutout", first.cutout);
        // The shadow maps read a texture only for a cut-out's holes.
        if ((run.features & kTextured) && (!shadow_pass || (run.features & kCutout))) bind_texture(0, first.texture);
        if (!shadow_pass && (run.features & kEmissiveMap)) bind_texture(2, first.emissive_texture);
        // The projection mirrors Z, which turns counter-clockwise faces clockwise on
        // screen; a mirrored object turns them back. Cut-outs show both sides. The sun's
        // view does not mirror: a solid's faces turned from the sun are its clockwise ones
        // there, and they alone go in the shadow map (half the area, and no acne on the
        // lit side).
        if (shadow_pass) {
            const bool solid = first.mesh->closed && !first.two_sided;
            set_culling(solid);
            if (solid) cull_faces(GL_FRONT), front_face(first.mirrored ? GL_CW : GL_CCW);
        } else {
            set_culling(!first.two_sided);
            front_face(first.mirrored ? GL_CCW : GL_CW);
        }
        if (first.batch) {
            // A batch: its parts in sight, a run of neighbours a call, nothing changed
            // between them.
            const IndexRuns& parts = shadow_pass ? first.batch->shadow[shadow_map_drawn]
                                                     : first.batch->view[first.view_class];
            for (const auto& [at, count] : parts) {
                glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                               reinterpret_cast<void*>(std::size_t(at) * sizeof(std::uint32_t)));
                counted_draw();
                (shadow_pass ? shadow_triangles : view_triangles) += long(count / 3);
            }
            continue;
        }
        if (first.mesh->indexed)
            glDrawElementsInstanced(GL_TRIANGLES, first.mesh->count, GL_UNSIGNED_INT, nullptr, GLsizei(run.count));
        else glDrawArraysInstanced(GL_TRIANGLES, 0, first.mesh->count, GLsizei(run.count));
        counted_draw();
        (shadow_pass ? shadow_triangles : view_triangles) += long(first.mesh->count / 3) * long(run.count);
    }
}

// The shadow maps side by side in one depth texture (the near one on the left), so that
// a pixel looks up either with one filtered compare; and the still casters' maps, the
// same size, copied into them each frame.
void SceneRenderer::Impl::ensure_shadow_map(int w, int h) {
    if (shadow_w == w && shadow_h == h) return;
    for (auto [map, fbo] : {std::pair(&shadow_map, &shadow_fbo), std::pair(&still_map, &still_fbo)}) {
        if (!*map) glGenTextures(1, map);
        glBindTexture(GL_TEXTURE_2D, *map);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, w, h, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        if (!*fbo) glGenFramebuffers(1, fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, *fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, *map, 0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    shadow_w = w, shadow_h = h;
    still_ok[0] = still_ok[1] = false;
    moved_area[0] = moved_area[1] = glm::ivec4(0, 0, h, h);
    forget_state();
}

void SceneRenderer::Impl::draw_weather(Engine& engine, const glm::mat4& view_proj, const Object& eye,
                                       const QualityLevel& q, float time) {
    const Rendering::Weather w = engine.rendering().weather();
    if (w == Rendering::Weather::Clear) return;
    const bool rain = w == Rendering::Weather::Rain;
    particles.set("u_view_proj", view_proj);
    particles.set("u_mode", rain ? 0 : 1);
    particles.set("u_time", time);
    particles.set("u_centre", eye.position());
    particles.set("u_box", rain ? glm::vec3(36, 18, 36) : glm::vec3(30, 14, 30));
    particles.set("u_size", 1.0f);
    particles.set("u_camera", eye.position());
    const glm::mat3 r = glm::mat3_cast(eye.rotation());
    particles.set("u_camera_right", r * glm::vec3(1, 0, 0));
    particles.set("u_camera_up", r * glm::vec3(0, 1, 0));
    particles.set("u_colour", rain ? glm::vec4(0.75f, 0.8f, 0.88f, 0.45f) : glm::vec4(1, 1, 1, 0.9f));
    particles.set("u_light", scene_light);
    particles.set("u_period", 1.0f);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, rain ? q.rain : q.snow);
    counted_draw();
    view_triangles += 2L * (rain ? q.rain : q.snow);
}

// Each effect one instanced draw, its particles placed and moved in the vertex shader:
// smoke blended over the world first, then the glowing ones (flames, stars, sparks)
// added onto it.
void SceneRenderer::Impl::draw_effects(const glm::mat4& view_proj, const Object& eye, const QualityLevel& q,
                                       double now) {
    if (effects.empty()) return;
    particles.set("u_view_proj", view_proj);
    particles.set("u_camera", eye.position());
    const glm::mat3 r = glm::mat3_cast(eye.rotation());
    particles.set("u_camera_right", r * glm::vec3(1, 0, 0));
    particles.set("u_camera_up", r * glm::vec3(0, 1, 0));
    for (bool glowing : {false, true}) {
        glBlendFunc(GL_SRC_ALPHA, glowing ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        for (const Effect& fx : effects) {
            const ParticleEffect& e = *fx.effect;
            if ((e.effect != ParticleEffect::Kind::Smoke) != glowing) continue;
            int mode = 2;
            switch (e.effect) {
                case ParticleEffect::Kind::Fire: mode = 2; break;
                case ParticleEffect::Kind::Smoke: mode = 3; break;
                case ParticleEffect::Kind::Burst: mode = 4; break;
                case ParticleEffect::Kind::Sparkle: mode = 5; break;
            }
            particles.set("u_mode", mode);
            particles.set("u_time", float(std::max(0.0, now - e.started())));
            particles.set("u_period", std::max(0.05f, e.period));
            particles.set("u_centre", fx.position);
            particles.set("u_box", glm::vec3(e.radius, e.height, e.radius) * fx.scale);
            particles.set("u_size", e.size * fx.scale);
            particles.set("u_colour", e.color);
            // Smoke is lit by the scene; flames, stars and sparks give their own light.
            particles.set("u_light", glowing ? glm::vec3(1.0f) : scene_light);
            const int n = std::clamp(int(std::lround(float(e.count.n) * q.effect_share)), 1, ParticleEffect::kMaxCount);
            glDrawArraysInstanced(GL_TRIANGLES, 0, 6, n);
            counted_draw();
            view_triangles += 2L * n;
        }
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// The lowest height on the screen (-1 its bottom, 1 its top: none) from which some pixel
// looks above the horizon, where the sky's colour is more than the horizon's (the sky's
// shader: above a direction's height of -0.1 / 2.2, with a little margin). The directions
// at or below it form a convex cone, which the screen cuts in a convex region: along each
// column that region is one stretch, and it fills a row only where it holds both ends of
// the row; so the lowest such height lies on the screen's left or right edge, found there
// by halving.
float SceneRenderer::sky_rows_from(const glm::mat4& inverse_view_proj, const glm::vec3& eye) {
    auto below = [&](float x, float y) {
        const glm::vec4 far_point = inverse_view_proj * glm::vec4(x, y, 1.0f, 1.0f);
        const glm::vec3 dir = glm::vec3(far_point) / far_point.w - eye;
        return dir.y < -0.05f * glm::length(dir);
    };
    float lowest = 1.0f;
    for (float x : {-1.0f, 1.0f}) {
        if (!below(x, -1.0f)) return -1.0f;
        if (below(x, 1.0f)) continue;
        float lo = -1.0f, hi = 1.0f;  // below at lo, above at hi
        for (int k = 0; k < 16; ++k) {
            const float mid = 0.5f * (lo + hi);
            (below(x, mid) ? lo : hi) = mid;
        }
        lowest = std::min(lowest, lo);
    }
    return lowest;
}

SceneRenderer::SceneRenderer(TextureCache& textures) : impl_(std::make_unique<Impl>(textures)) {}
SceneRenderer::~SceneRenderer() = default;
int SceneRenderer::meshes_drawn() const { return impl_->meshes_drawn; }
int SceneRenderer::draw_calls() const { return impl_->draw_calls; }
double SceneRenderer::build_ms() const { return impl_->build_ms; }
long SceneRenderer::view_triangles() const { return impl_->view_triangles; }
long SceneRenderer::shadow_triangles() const { return impl_->shadow_triangles; }
long SceneRenderer::still_shadow_redraws() const { return impl_->still_redraws; }
const SceneRenderer::PassCounts& SceneRenderer::pass_counts(Pass p) const { return impl_->counts[p]; }

void SceneRenderer::draw(Engine& engine, int framebuffer_w, int framebuffer_h, int quality) {
    Impl& s = *impl_;
    if (!s.ready) s.init();
    ++s.frame_no;
    s.meshes_drawn = 0;
    s.draw_calls = 0;
    s.view_triangles = s.shadow_triangles = 0;
    for (PassCounts& c : s.counts) c = {};
    uniform_sets = 0;
    s.pass = kWorldPass;
    glViewport(0, 0, framebuffer_w, framebuffer_h);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    Camera* camera = active_camera(engine);
    const Material* sky = engine.rendering().skybox();
    const float flash = engine.rendering().flash() ? 1.0f : 0.0f;
    if (!camera || !sky || !sky->is_sky) {
        glClearColor(kNoSky[0], kNoSky[1], kNoSky[2], 1);
    } else {
        // The sky's colour at and below the horizon, as the sky's shader gives it: the sky
        // is drawn only above the horizon (see below), and the clear shows beneath it.
        const glm::vec3 c = glm::mix(sky->sky_horizon, glm::vec3(0.85f, 0.88f, 1.0f), flash * 0.6f);
        glClearColor(c.r, c.g, c.b, 1);
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Without a camera nothing of the world shows, not even the sky.
    if (!camera) return;

    // The game's setting, 2 before the game has set one.
    if (quality < 0) quality = engine.rendering().quality() < 0 ? 2 : engine.rendering().quality();
    const int level = std::clamp(quality, 0, 2);
    const QualityLevel& q = kQuality[level];
    s.textures.set_filtering(q.anisotropy, q.trilinear);
    const Object& eye = camera->object();
    const float aspect = framebuffer_h > 0 ? float(framebuffer_w) / float(framebuffer_h) : 1.0f;
    const float near_clip = std::max(0.01f, camera->near_clip);
    const float far_clip = std::max(near_clip * 2, camera->far_clip());
    const float draw_distance = std::min(far_clip, q.draw_distance);
    // The game's world has +Z forward (left-handed); GL looks down -Z, so the projection
    // mirrors Z and the view stays a plain rigid transform.
    const glm::mat4 projection = glm::perspective(glm::radians(camera->fov), aspect, near_clip, far_clip) *
                                 glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1));
    const glm::mat4 view = glm::inverse(pose_matrix(eye));
    const glm::mat4 view_proj = projection * view;
    const float time = float(engine.time());

    // The light of the world follows the sky: a day sky gives full sun, an overcast one
    // a dim sun and soft shadows, a night sky almost none, and the headlights go on.
    const bool has_sky = sky && sky->is_sky;
    const glm::vec3 sky_top = has_sky ? sky->sky_top : glm::vec3(0.3f, 0.5f, 0.9f);
    const glm::vec3 sky_horizon = has_sky ? sky->sky_horizon : glm::vec3(0.8f, 0.9f, 1.0f);
    const float daylight = std::clamp((std::max(luminance(sky_horizon), luminance(sky_top)) - 0.12f) / 0.6f, 0.0f, 1.0f);
    const Rendering::Weather weather = engine.rendering().weather();
    std::vector<Spot>& spots = s.spots;
    spots.clear();
    // Street lamps and lit windows come on as the sky darkens: off by day, half lit under
    // an overcast sky, full at night.
    s.night_glow = std::clamp((0.75f - daylight) / 0.5f, 0.0f, 1.0f);
    // The headlights go on below the same daylight under any sky, lenses and beams together.
    s.beams = daylight <= 0.6f;

    // Shadows: orthographic views from the sun, one over the ground in front of the
    // camera (where the bus is: sharp) and, at the higher qualities, a coarser one over
    // the road further ahead; each moved in whole texels so that edges stay still while
    // the camera moves.
    const glm::vec3 forward = glm::mat3_cast(eye.rotation()) * glm::vec3(0, 0, 1);
    const glm::vec3 ahead = glm::normalize(glm::vec3(forward.x, 0, forward.z) + glm::vec3(0, 1e-4f, 0));
    const glm::mat4 light_rotation = glm::lookAt(glm::vec3(0), -kSunDirection, glm::vec3(0, 1, 0));
    const int maps = q.far_radius > 0 ? 2 : 1;
    glm::mat4 shadow_matrix[2];
    float texel[2] = {0, 0};
    const bool shadows = (daylight > 0.05f || flash > 0);
    s.cull.set_view(view_proj);
    // A sphere of radius r at distance d is about r / d / tan(fov / 2) half-heights across.
    s.cull.smallest = q.smallest / 720.0f * std::tan(glm::radians(camera->fov) * 0.5f);
    s.cull.small_distance = q.small_distance;
    s.cull.shadows = shadows;
    s.cull.light_rotation = light_rotation;
    s.cull.maps = maps;
    s.cull.shadow_radius = std::max(q.shadow_radius, 30.0f);
    // The fog: from a third of the draw distance to its end; nearer under rain and snow.
    const float fog_scale = weather == Rendering::Weather::Clear ? 1.0f : 0.6f;
    const glm::vec2 fog(draw_distance * 0.35f * fog_scale, draw_distance * fog_scale);
    s.cull.fog_start = fog.x;
    for (int k = 0; k < maps; ++k) {
        const float R = k == 0 ? q.shadow_radius : q.far_radius;
        glm::vec3 focus = eye.position() + ahead * (R * (k == 0 ? 0.55f : 0.8f));
        focus.y = std::min(focus.y, eye.position().y);
        const glm::vec3 f = glm::vec3(light_rotation * glm::vec4(focus, 1));
        // Each map covers a little more than the ground it must (the slack), so that its
        // still casters, drawn once, serve while the focus moves within it; beyond, it is
        // placed again, ahead of the focus the way it went, and they are drawn again. Its
        // centre lies on whole texels, so shadow edges stand still.
        const float slack = R * kShadowSlack, wide = R + slack;
        Impl::Placement& at = s.placed[k];
        texel[k] = 2 * wide / float(q.shadow_size);
        const glm::vec3 off = f - at.centre;
        if (at.radius != wide || std::max(std::abs(off.x), std::abs(off.y)) > slack || std::abs(off.z) > 40.0f) {
            glm::vec2 lead(0.0f);
            const glm::vec2 went(off.x, off.y);
            if (at.radius == wide && glm::length(went) > 0) lead = went / glm::length(went) * (slack * 0.8f);
            at.centre = glm::vec3(std::floor((f.x + lead.x) / texel[k]) * texel[k],
                                  std::floor((f.y + lead.y) / texel[k]) * texel[k], f.z);
            at.radius = wide;
            s.still_ok[k] = false;
        }
        const glm::vec3 c = at.centre;
        const glm::mat4 light_proj =
            glm::ortho(c.x - wide, c.x + wide, c.y - wide, c.y + wide, -c.z - 150.0f, -c.z + 150.0f);
        shadow_matrix[k] = light_proj * light_rotation;
        s.cull.light_min[k] = glm::vec3(c.x - wide, c.y - wide, c.z - 150.0f);
        s.cull.light_max[k] = glm::vec3(c.x + wide, c.y + wide, c.z + 150.0f);
    }
    if (maps == 1) shadow_matrix[1] = shadow_matrix[0], texel[1] = texel[0];
    s.flat_caster = q.flat_caster;
    const auto build_start = std::chrono::steady_clock::now();
    s.collect(engine, eye.position(), draw_distance, spots);
    s.build_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - build_start).count();
    // Building the frame binds buffers and textures of its own (uploads, posed walkers).
    s.forget_state();
    if (!s.beams) spots.clear();
    if (spots.size() > 4) spots.resize(4);

    GLuint shadow_lookup = 0;  // the map the world reads
    if (shadows) {
        s.begin_pass(kShadowPass);
        s.ensure_shadow_map(q.shadow_size * maps, q.shadow_size);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        s.set_culling(false);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.0f);
        // The still casters, into the maps whose placement or batches changed.
        if (const unsigned stale = s.stale_maps()) {
            glBindFramebuffer(GL_FRAMEBUFFER, s.still_fbo);
            glEnable(GL_SCISSOR_TEST);
            for (int k = 0; k < maps; ++k) {
                if (!(stale >> k & 1u)) continue;
                glViewport(k * q.shadow_size, 0, q.shadow_size, q.shadow_size);
                glScissor(k * q.shadow_size, 0, q.shadow_size, q.shadow_size);
                glClear(GL_DEPTH_BUFFER_BIT);
                ++s.frame_no;  // the shadow programs take this map's matrix
                s.shadow_map_drawn = k;
                s.draw_runs(s.shadow_runs[k], true, false, 0, shadow_matrix[k], Impl::kStillCasters);
                s.still_ok[k] = true;
                s.moved_area[k] = glm::ivec4(0, 0, q.shadow_size, q.shadow_size);  // all of it copied again
                ++s.still_redraws;
            }
            glDisable(GL_SCISSOR_TEST);
        }
        // What moves, over a copy of them; with nothing moving in sight of the sun the
        // still maps are read as they are.
        bool moving = false;
        for (int k = 0; k < maps; ++k)
            for (const Run& run : s.shadow_runs[k]) moving = moving || !s.items[run.item].batch;
        shadow_lookup = moving ? s.shadow_map : s.still_map;
        if (moving) {
            // Only where what moved was drawn last is copied back (all of a map drawn
            // again); then this frame's moving casters are drawn, and where is kept.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, s.still_fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.shadow_fbo);
            const int n = q.shadow_size;
            for (int k = 0; k < maps; ++k) {
                const glm::ivec4 a = s.moved_area[k] + glm::ivec4(k * n, 0, k * n, 0);
                if (a.x < a.z && a.y < a.w)
                    glBlitFramebuffer(a.x, a.y, a.z, a.w, a.x, a.y, a.z, a.w, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
                glm::ivec4 now(n, n, 0, 0);
                for (std::size_t i : s.shadow_order[k]) {
                    const Item& it = s.items[i];
                    if (it.batch) continue;
                    const glm::vec3 l = glm::vec3(light_rotation * glm::vec4(it.centre, 1.0f)) - s.cull.light_min[k];
                    // Two texels more each way: the filtered compares read a texel beyond.
                    const glm::ivec4 box(int(std::floor((l.x - it.radius) / texel[k])) - 2,
                                         int(std::floor((l.y - it.radius) / texel[k])) - 2,
                                         int(std::ceil((l.x + it.radius) / texel[k])) + 2,
                                         int(std::ceil((l.y + it.radius) / texel[k])) + 2);
                    now = glm::ivec4(std::min(now.x, box.x), std::min(now.y, box.y), std::max(now.z, box.z),
                                     std::max(now.w, box.w));
                }
                s.moved_area[k] = glm::clamp(now, glm::ivec4(0), glm::ivec4(n));
            }
            glBindFramebuffer(GL_FRAMEBUFFER, s.shadow_fbo);
            for (int k = 0; k < maps; ++k) {
                glViewport(k * q.shadow_size, 0, q.shadow_size, q.shadow_size);
                ++s.frame_no;
                s.shadow_map_drawn = k;
                s.draw_runs(s.shadow_runs[k], true, false, 0, shadow_matrix[k], Impl::kMovingCasters);
            }
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        s.cull_faces(GL_BACK);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, framebuffer_w, framebuffer_h);
    }

    s.begin_pass(kWorldPass);
    s.bind_texture(1, shadow_lookup);
    unsigned frame_features = 0;
    if (shadows) frame_features |= q.shadow_taps == 1 ? kShadowOneTap : kShadowTwoTaps;
    if (shadows && maps == 2) frame_features |= kShadowFar;
    if (!spots.empty()) frame_features |= kSpots;
    if (weather == Rendering::Weather::Rain) frame_features |= kWet;
    if (q.vertex_lit) frame_features |= kVertexLit;
    const float sun_strength = 2.1f * std::pow(daylight, 1.5f) + flash * 2.0f;
    const glm::vec3 sun = glm::vec3(1.0f, 0.95f, 0.86f) * sun_strength;
    const glm::vec3 night_ambient(0.035f, 0.045f, 0.08f);
    const glm::vec3 day_ambient = to_linear(sky_top) * 0.35f + glm::vec3(0.17f, 0.18f, 0.2f);
    const glm::vec3 ambient = glm::mix(night_ambient, day_ambient, daylight) + glm::vec3(flash * 1.5f);
    {
        // What a surface half turned to the sun gets, against the same under a clear
        // day's sky; as a display colour's scale (the square root of the linear one).
        const float clear_day = 1.27f;
        s.scene_light = glm::min(glm::sqrt((ambient + sun * 0.5f) / clear_day), glm::vec3(1.3f));
    }
    s.frame_uniforms = [&](Program& w) {
        w.set("u_view_proj", view_proj);
        w.set("u_shadow_matrix", shadow_matrix[0]);
        w.set("u_shadow_matrix_far", shadow_matrix[1]);
        w.set("u_shadow_offset", glm::vec2(texel[0], texel[1]) * 1.5f);
        w.set("u_shadow_texel", glm::vec2(1.0f / float(q.shadow_size * maps), 1.0f / float(q.shadow_size)));
        w.set("u_sun_dir", kSunDirection);
        w.set("u_sun", sun);
        w.set("u_ambient_sky", ambient);
        w.set("u_ambient_ground", ambient * glm::vec3(0.5f, 0.47f, 0.42f));
        w.set("u_camera", eye.position());
        w.set("u_camera_forward", forward);
        // A pixel's ray leaves the eye at these slopes to the view's axis, across and up.
        const float up_slope = std::tan(glm::radians(camera->fov) * 0.5f), across_slope = up_slope * aspect;
        w.set("u_ray", glm::vec4(2.0f * across_slope / float(std::max(1, framebuffer_w)),
                                 2.0f * up_slope / float(std::max(1, framebuffer_h)), -across_slope, -up_slope));
        w.set("u_fog", glm::vec2(fog.x, 1.0f / std::max(1e-3f, fog.y - fog.x)));
        w.set("u_sky_top", sky_top);
        w.set("u_sky_horizon", sky_horizon);
        w.set("u_flash", flash);
        w.set("u_spots", int(spots.size()));
        static const char* const positions[4] = {"u_spot_position[0]", "u_spot_position[1]", "u_spot_position[2]",
                                                 "u_spot_position[3]"};
        static const char* const directions[4] = {"u_spot_direction[0]", "u_spot_direction[1]",
                                                  "u_spot_direction[2]", "u_spot_direction[3]"};
        static const char* const colours[4] = {"u_spot_colour[0]", "u_spot_colour[1]", "u_spot_colour[2]",
                                               "u_spot_colour[3]"};
        for (std::size_t k = 0; k < spots.size() && k < 4; ++k) {
            w.set(positions[k], glm::vec4(spots[k].position, 45.0f));
            w.set(directions[k], glm::vec4(spots[k].direction, std::cos(glm::radians(24.0f))));
            w.set(colours[k], glm::vec4(spots[k].colour * 3.0f, std::cos(glm::radians(12.0f))));
        }
    };
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    s.set_culling(true);
    s.cull_faces(GL_BACK);
    s.draw_runs(s.runs, false, false, frame_features, shadow_matrix[0]);

    // The sky where nothing else is: at the far end of the depth range, behind the world.
    // Below the horizon its colour is the horizon's, which the clear has put there: only
    // the rows of the screen where some pixel looks above it are drawn.
    const glm::mat4 inverse_view_proj = glm::inverse(view_proj);
    const float sky_from = has_sky ? sky_rows_from(inverse_view_proj, eye.position()) : 1.0f;
    if (sky_from < 1.0f) {
        const int row = std::max(0, int(std::floor((sky_from + 1.0f) * 0.5f * float(framebuffer_h))) - 2);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, row, framebuffer_w, framebuffer_h - row);
        s.set_culling(false);
        glDepthMask(GL_FALSE);
        s.use_program(s.sky.id);
        s.sky.set("u_inverse_view_proj", inverse_view_proj);
        s.sky.set("u_sky_top", sky_top);
        s.sky.set("u_sky_horizon", sky_horizon);
        s.sky.set("u_flash", flash);
        s.sky.set("u_camera", eye.position());
        s.bind_vao(s.empty_vao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        s.counted_draw();
        glDisable(GL_SCISSOR_TEST);
    }


    s.begin_pass(kOverPass);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    s.draw_runs(s.runs, false, true, frame_features, shadow_matrix[0]);

    // Rain or snow, and the effects, over the world.
    s.set_culling(false);
    s.use_program(s.particles.id);
    s.bind_vao(s.empty_vao);
    s.draw_weather(engine, view_proj, eye, q, time);
    s.draw_effects(view_proj, eye, q, engine.time());

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE0);
    s.begin_pass(kOverPass);  // its uniforms counted
}

}  // namespace velmora
