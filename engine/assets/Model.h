#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace velmora {

// A 3D model read from a glTF 2.0 file (.glb or .gltf): its node hierarchy, meshes,
// materials, images, skins and animation clips, turned into the game's axes (glTF is
// right-handed with +X to the model's left; the game is left-handed with +X to the
// right, so X is mirrored and triangles wound as the game's built-in meshes are).
// Images are kept encoded; the window decodes them.
struct ModelPrimitive {
    // Interleaved vertices: position 3, normal 3, texture coordinate 2, and for a
    // skinned primitive joints 4 and weights 4 (as floats).
    std::vector<float> vertices;
    std::vector<std::uint32_t> indices;
    bool skinned = false;
    int material = -1;
    glm::vec3 centre{0.0f};
    float radius = 0;
    int floats_per_vertex() const { return skinned ? 16 : 8; }
};

struct ModelMaterial {
    std::string name;
    glm::vec4 base_colour{1.0f};
    int base_image = -1;
    glm::vec3 emissive{0.0f};
    int emissive_image = -1;
    enum class Alpha { Opaque, Mask, Blend } alpha = Alpha::Opaque;
    float cutoff = 0.5f;
    bool double_sided = false;
    // Lit windows and lamps ("extras": {"nightLight": true}): their emissive is for the
    // dark, scaled by the renderer with how dark the sky is.
    bool night_light = false;
    // Headlamp lenses ("beamLight": true as well): lit fully whenever the vehicles'
    // headlight beams are on, and dark otherwise.
    bool beam_light = false;
};

struct ModelImage {
    std::string key;                    // unique in the process: file and index
    std::vector<unsigned char> encoded;  // PNG or JPEG bytes
};

struct ModelNode {
    std::string name;
    int parent = -1;
    std::vector<int> children;
    glm::vec3 translation{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    int mesh = -1;  // index into Model::meshes
    int skin = -1;
};

struct ModelSkin {
    std::vector<int> joints;  // nodes
    std::vector<glm::mat4> inverse_bind;
};

struct ModelChannel {
    int node = -1;
    enum class Path { Translation, Rotation, Scale } path = Path::Translation;
    bool step = false;
    std::vector<float> times;
    std::vector<glm::vec4> values;  // xyz (translation, scale) or a quaternion as x, y, z, w
};

struct ModelClip {
    std::string name;
    float length = 0;
    std::vector<ModelChannel> channels;
};

// The local pose of a node.
struct NodePose {
    glm::vec3 translation{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    glm::mat4 matrix() const;
};

class Model {
public:
    static const char* kind_name() { return "model"; }

    // Reads `path`; throws std::runtime_error naming the cause (the file's own name is
    // left to the caller) when the file is missing, is not glTF 2.0, or holds data that
    // cannot be drawn.
    static std::shared_ptr<Model> load(const std::filesystem::path& path, const std::string& name);

    std::string name;
    std::string file;
    long serial = 0;  // unique to each load in the process (for caches of drawn data)
    std::vector<ModelNode> nodes;
    std::vector<int> roots;                           // nodes of the scene, in order
    std::vector<std::vector<ModelPrimitive>> meshes;  // each mesh's primitives
    std::vector<ModelMaterial> materials;
    std::vector<ModelImage> images;
    std::vector<ModelSkin> skins;
    std::vector<ModelClip> clips;

    int find_node(const std::string& node_name) const;  // -1 when there is none
    const ModelClip* find_clip(const std::string& clip_name) const;
    std::vector<NodePose> rest_pose() const;
    // Moves `poses` to the clip's pose at `time` (wrapped when `loop`), blended by `weight`
    // (0 keeps the poses as they are, 1 takes the clip's).
    void sample(const ModelClip& clip, double time, bool loop, float weight, std::vector<NodePose>& poses) const;
    // Matrices of every node relative to the model's root, from local poses.
    void world_matrices(const std::vector<NodePose>& poses, std::vector<glm::mat4>& out) const;
};

}  // namespace velmora
