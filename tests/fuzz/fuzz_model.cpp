// The model reader on any bytes: a .glb when they start as one, else a .gltf, with the
// parts after each "\n--velmora-part--\n" written beside it as buffer.bin, image.png and
// sub/more.bin (the files a text model names); the shipped textures are there too. It
// reads a model or refuses the file with its cause; nothing else may escape, crash or
// hang, and a model read holds together: every index in range, the nodes a forest, and
// its clips sampled and its matrices walked without fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/assets/Model.h"

using namespace velmora;

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

void check_model(const Model& m) {
    for (std::size_t i = 0; i < m.nodes.size(); ++i) {
        const ModelNode& n = m.nodes[i];
        check(n.parent >= -1 && n.parent < int(m.nodes.size()));
        check(n.mesh >= -1 && n.mesh < int(m.meshes.size()));
        check(n.skin >= -1 && n.skin < int(m.skins.size()));
        for (int c : n.children) check(c >= 0 && c < int(m.nodes.size()) && m.nodes[std::size_t(c)].parent == int(i));
    }
    for (int r : m.roots) check(r >= 0 && r < int(m.nodes.size()) && m.nodes[std::size_t(r)].parent < 0);
    for (const auto& mesh : m.meshes)
        for (const ModelPrimitive& p : mesh) {
            const std::size_t per = std::size_t(p.floats_per_vertex());
            check(p.vertices.size() % per == 0 && p.indices.size() % 3 == 0);
            for (std::uint32_t i : p.indices) check(i < p.vertices.size() / per);
            check(p.material >= -1 && p.material < int(m.materials.size()));
        }
    for (const ModelMaterial& mt : m.materials) {
        check(mt.base_image >= -1 && mt.base_image < int(m.images.size()));
        check(mt.emissive_image >= -1 && mt.emissive_image < int(m.images.size()));
    }
    for (const ModelSkin& s : m.skins) {
        check(s.inverse_bind.size() == s.joints.size());
        for (int j : s.joints) check(j >= 0 && j < int(m.nodes.size()));
    }
    std::vector<NodePose> poses = m.rest_pose();
    std::vector<glm::mat4> world;
    for (const ModelClip& c : m.clips) {
        for (const ModelChannel& ch : c.channels)
            check(ch.node >= 0 && ch.node < int(m.nodes.size()) && ch.values.size() == ch.times.size());
        for (double t : {0.0, 0.5 * double(c.length), double(c.length) + 1.0}) m.sample(c, t, true, 0.5f, poses);
    }
    m.world_matrices(poses, world);
    check(world.size() == m.nodes.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quieted = (fuzz::quiet(), true);
    (void)quieted;
    const auto dir = fuzz::scratch("model");
    std::filesystem::create_directories(dir / "sub");
    std::error_code ec;
    std::filesystem::create_directory_symlink(VELMORA_SOURCE_DIR "/content/models/textures", dir / "textures", ec);
    static const char* const kParts[] = {"buffer.bin", "image.png", "sub/more.bin"};
    static constexpr std::string_view kMark = "\n--velmora-part--\n";
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    std::size_t at = all.find(kMark);
    const std::string_view main = all.substr(0, at);
    for (int k = 0; at != std::string_view::npos && k < 3; ++k) {
        const std::size_t from = at + kMark.size();
        at = all.find(kMark, from);
        const std::string_view part =
            all.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from);
        std::ofstream(dir / kParts[k], std::ios::binary).write(part.data(), std::streamsize(part.size()));
    }
    const bool binary = main.size() >= 4 && std::memcmp(main.data(), "glTF", 4) == 0;
    const auto file = dir / (binary ? "model.glb" : "model.gltf");
    std::ofstream(file, std::ios::binary).write(main.data(), std::streamsize(main.size()));
    std::shared_ptr<Model> m;
    try {
        m = Model::load(file, "fuzz");
    } catch (const std::runtime_error&) {
        return 0;
    }
    check_model(*m);
    return 0;
}
