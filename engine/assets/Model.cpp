/*
 * Reads a glTF 2.0 file through tinygltf into a Model, then looks up its nodes and clips and poses
 * it. Model::load goes through images, materials, meshes, nodes, skins and clips in that order,
 * since the later parts refer to the earlier ones by index; a fault it does not tolerate throws
 * std::runtime_error, so no half-read model is returned. X is negated on the way in, so the posing
 * code needs no change of axes. To animate, a caller starts from rest_pose, blends clips into it
 * with sample, and hands the result to world_matrices.
 */
#include "engine/assets/Model.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>

namespace velmora {

namespace {

using Fail = std::runtime_error;

// Bounds on what a file may ask for. The shipped models are far inside them (the largest
// is under a megabyte, with a few hundred nodes); a broken or hostile file would otherwise
// have the reader allocate or recurse without end.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;     // the model and each file it names
// Such an accessor has no bytes behind its count, so a tiny file could ask for any amount of
// memory. Accessors with a buffer view are held by the size of their buffer instead.
constexpr std::size_t kMaxAccessorElements = 1u << 24;  // an accessor with no data (zeros)
constexpr std::size_t kMaxNodes = 1u << 16;
constexpr int kMaxDepth = 128;          // nodes below nodes
constexpr std::size_t kMaxJoints = 32;  // the renderer's joint matrices

// The game's axes from glTF's: X mirrored.
glm::vec3 mirror(glm::vec3 v) { return {-v.x, v.y, v.z}; }
// Mirroring X keeps the turn about X and reverses those about Y and Z: 90 degrees about Y, with w
// and y both 0.707, becomes y = -0.707, a turn of -90 degrees.
glm::quat mirror(glm::quat q) { return glm::quat(q.w, q.x, -q.y, -q.z); }
glm::mat4 mirror(const glm::mat4& m) {
    // x is its own inverse, so x * m * x is the same transform in mirrored axes. Products survive
    // it: (x a x)(x b x) = x (a b) x, so parent and child matrices can be mirrored one by one.
    const glm::mat4 x = glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1));
    return x * m * x;
}

// A number of the file's JSON as a float: one past a float's range is refused rather
// than turned into an infinity (or worse, converted with undefined results).
float to_float(double d, const std::string& what) {
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max()))
        throw Fail(what + ": a number past the range of a float");
    return float(d);
}

// Files the model names (buffers, images) are read only from the model's own folder or
// below it (no absolute name, no way up with ".."), only when they are regular files
// within the size bound; so a model can name neither a file elsewhere on the machine nor
// a FIFO that would block.
struct Folder {
    // inside compares names against this piece by piece, so a relative root or one with ".." in it
    // would give wrong answers.
    std::filesystem::path root;  // absolute, normal
};

// Compares normalised names. With the root /m/bus, the file /m/bus/tex/a.png is "tex/a.png" from
// there and passes, while /m/cab.png is "../cab.png" and is refused. The relative name is empty
// when there is no way from one to the other, such as between two drives. The folder itself passes
// as ".", and fs_read then refuses it as not a regular file.
bool inside(const Folder& f, const std::filesystem::path& p, std::string* why) {
    std::error_code ec;
    const std::filesystem::path a = std::filesystem::absolute(p, ec).lexically_normal();
    const auto rel = a.lexically_relative(f.root);
    if (ec || rel.empty() || *rel.begin() == "..") {
        if (why) *why = p.string() + ": outside the model's folder";
        return false;
    }
    return true;
}

// Whatever is there counts as found, so that the read names its fault.
bool fs_exists(const std::string& file, void*) {
    std::error_code ec;
    // symlink_status looks at the entry itself, so a link whose target is gone also counts as
    // found and fs_read reports it.
    return std::filesystem::exists(std::filesystem::symlink_status(file, ec));
}

// Names are taken as written: "~" or "$HOME" in one stays plain text.
std::string fs_expand(const std::string& file, void*) { return file; }

// tinygltf's reader for the model and for each file it names; user is the Folder that load set.
// The order of the checks matters: the place and the kind of file are settled before it is opened,
// and the size before memory is taken for it. Causes are added to err, which load puts into its
// exception.
bool fs_read(std::vector<unsigned char>* out, std::string* err, const std::string& file, void* user) {
    const auto& f = *static_cast<const Folder*>(user);
    std::string why;
    std::error_code ec;
    if (!inside(f, file, &why)) {
        if (err) *err += why + "\n";
        return false;
    }
    if (!std::filesystem::is_regular_file(file, ec)) {
        if (err) *err += file + ": not a regular file\n";
        return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxFileBytes) {
        if (err)
            *err += file +
                    (ec ? ": " + ec.message() : ": larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB") + "\n";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    out->assign(std::size_t(size), 0);
    // This also catches a file that could not be opened and one that shrank after its size was
    // taken.
    if (!in.read(reinterpret_cast<char*>(out->data()), std::streamsize(size))) {
        if (err) *err += file + ": cannot be read\n";
        return false;
    }
    return true;
}

bool fs_write(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err += "models are not written\n";
    return false;
}

// An accessor's elements in its buffer: checked (without overflow) to lie inside the
// buffer view and the buffer before anything is allocated for them.
struct Span {
    const unsigned char* data = nullptr;  // null: all zeros
    // stride is the bytes from one element to the next, csize the bytes of one component. They
    // differ from each other even in packed data: three floats have a csize of 4 and a stride of
    // 12.
    std::size_t count = 0, stride = 0, csize = 0;
};

// Resolves accessor, buffer view and buffer in turn, checking each index before it is used. want
// is the number of components the caller will read per element, so a mismatch is refused here
// rather than read as the wrong shape. what only opens the error messages.
Span span_of(const tinygltf::Model& m, int index, int want, const std::string& what) {
    const std::string name = what + ": accessor " + std::to_string(index);
    if (index < 0 || std::size_t(index) >= m.accessors.size()) throw Fail(what + ": no accessor " + std::to_string(index));
    const tinygltf::Accessor& a = m.accessors[std::size_t(index)];
    const int comps = tinygltf::GetNumComponentsInType(std::uint32_t(a.type));
    if (comps != want)
        throw Fail(name + " has " + std::to_string(comps) + " components, " + std::to_string(want) + " expected");
    const int csize = tinygltf::GetComponentSizeInBytes(std::uint32_t(a.componentType));
    if (csize <= 0) throw Fail(name + " has an unknown component type");
    Span s;
    s.count = a.count;
    s.csize = std::size_t(csize);
    if (a.bufferView < 0) {  // all zeros
        if (a.count > kMaxAccessorElements)
            throw Fail(name + " has more than " + std::to_string(kMaxAccessorElements) + " elements");
        return s;
    }
    if (std::size_t(a.bufferView) >= m.bufferViews.size()) throw Fail(name + " names no buffer view");
    const tinygltf::BufferView& v = m.bufferViews[std::size_t(a.bufferView)];
    if (v.buffer < 0 || std::size_t(v.buffer) >= m.buffers.size())
        throw Fail(name + ": its buffer view names no buffer");
    const tinygltf::Buffer& b = m.buffers[std::size_t(v.buffer)];
    // The view's own stride, or the packed element size when the view gives none; -1 when it
    // cannot be worked out.
    const int stride = a.ByteStride(v);
    if (stride <= 0) throw Fail(name + " has a bad stride");
    s.stride = std::size_t(stride);
    const std::size_t element = s.csize * std::size_t(want);
    // The view lies inside its buffer, and the elements inside the view.
    if (v.byteOffset > b.data.size() || v.byteLength > b.data.size() - v.byteOffset)
        throw Fail(name + ": its buffer view reaches past the end of its buffer");
    // Subtractions and a division keep a huge count or offset from wrapping round. With 100 bytes
    // of room, offset 4 and elements of 12 bytes at stride 12, (100 - 4 - 12) / 12 = 7, so count -
    // 1 may be at most 7: eight elements, the last ending at byte 100.
    if (a.count > 0) {
        const std::size_t room = v.byteLength;
        if (a.byteOffset > room || element > room - a.byteOffset ||
            (a.count - 1) > (room - a.byteOffset - element) / s.stride)
            throw Fail(name + " reaches past the end of its buffer view");
    }
    // Points into the bytes the tinygltf model owns, so a Span must not outlive that model.
    s.data = b.data.data() + v.byteOffset + a.byteOffset;
    return s;
}

// The elements of an accessor as floats (normalised integers scaled to 0..1), `want`
// components each.
std::vector<float> read_floats(const tinygltf::Model& m, int index, int want, const std::string& what) {
    const Span sp = span_of(m, index, want, what);
    const tinygltf::Accessor& a = m.accessors[std::size_t(index)];
    std::vector<float> out(sp.count * std::size_t(want), 0.0f);
    // An accessor without data is done: the vector was filled with zeros.
    if (!sp.data) return out;
    for (std::size_t i = 0; i < sp.count; ++i) {
        const unsigned char* p = sp.data + sp.stride * i;
        for (int c = 0; c < want; ++c) {
            // A component may lie at any byte address, so the wider types below are copied out
            // with memcpy instead of being read through a cast pointer.
            const unsigned char* q = p + std::size_t(c) * sp.csize;
            float f = 0;
            // The normalized flag decides the scale: an unsigned byte of 51 gives 0.2 with it and
            // 51 without, which is how joint numbers come through as whole numbers.
            switch (a.componentType) {
                case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&f, q, 4); break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: f = float(*q) / (a.normalized ? 255.0f : 1.0f); break;
                case TINYGLTF_COMPONENT_TYPE_BYTE:
                    f = float(*reinterpret_cast<const signed char*>(q)) / (a.normalized ? 127.0f : 1.0f);
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    std::uint16_t s;
                    std::memcpy(&s, q, 2);
                    f = float(s) / (a.normalized ? 65535.0f : 1.0f);
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_SHORT: {
                    std::int16_t s;
                    std::memcpy(&s, q, 2);
                    f = float(s) / (a.normalized ? 32767.0f : 1.0f);
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                    std::uint32_t s;
                    std::memcpy(&s, q, 4);
                    f = float(s);
                    break;
                }
                // Signed 32-bit integers and doubles have a size tinygltf knows, so span_of lets
                // them through and they are refused here.
                default:
                    throw Fail(what + ": accessor " + std::to_string(index) + " has a component type that is not read");
            }
            // A broken file holds NaN or infinities; they would poison bounds and poses.
            if (!std::isfinite(f))
                throw Fail(what + ": accessor " + std::to_string(index) + " holds a number that is not finite");
            out[i * std::size_t(want) + std::size_t(c)] = f;
        }
    }
    return out;
}

// Indices are whole numbers of an unsigned type, read as they are (floats would round
// those past 2^24).
std::vector<std::uint32_t> read_indices(const tinygltf::Model& m, int index, const std::string& what) {
    const Span sp = span_of(m, index, 1, what);
    const int type = m.accessors[std::size_t(index)].componentType;
    if (type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE && type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
        type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
        throw Fail(what + ": accessor " + std::to_string(index) + " is not of unsigned integers");
    std::vector<std::uint32_t> out(sp.count, 0);
    if (!sp.data) return out;
    for (std::size_t i = 0; i < sp.count; ++i) {
        const unsigned char* q = sp.data + sp.stride * i;
        // After the type check above csize can only be 1, 2 or 4.
        if (sp.csize == 1) out[i] = *q;
        else if (sp.csize == 2) {
            std::uint16_t v;
            std::memcpy(&v, q, 2);
            out[i] = v;
        } else std::memcpy(&out[i], q, 4);
    }
    return out;
}

// Keeps the image's bytes as they are in the file; the window decodes them.
bool keep_encoded(tinygltf::Image* image, const int, std::string*, std::string*, int, int, const unsigned char* bytes,
                  int size, void*) {
    image->image.assign(bytes, bytes + size);
    // Nothing is decoded, so the size in pixels is not known here.
    image->width = image->height = 0;
    image->as_is = true;
    return true;
}

// Weaves the separate attribute arrays into one vertex array with an index list. POSITION is
// required and sets the vertex count n; an attribute that has elements must have n of them.
// Missing normals point straight up and missing texture coordinates are 0. load passes what so
// that a fault names its mesh and primitive.
void read_primitive(const tinygltf::Model& m, const tinygltf::Primitive& p, ModelPrimitive& out, const std::string& what) {
    if (p.mode != TINYGLTF_MODE_TRIANGLES) throw Fail(what + ": only triangle meshes are drawn");
    auto attr = [&](const char* name) {
        auto it = p.attributes.find(name);
        return it == p.attributes.end() ? -1 : it->second;
    };
    if (attr("POSITION") < 0) throw Fail(what + ": a primitive without positions");
    const std::vector<float> pos = read_floats(m, attr("POSITION"), 3, what + " POSITION");
    const std::size_t n = pos.size() / 3;
    std::vector<float> nor = attr("NORMAL") >= 0 ? read_floats(m, attr("NORMAL"), 3, what + " NORMAL") : std::vector<float>();
    std::vector<float> uv =
        attr("TEXCOORD_0") >= 0 ? read_floats(m, attr("TEXCOORD_0"), 2, what + " TEXCOORD_0") : std::vector<float>();
    std::vector<float> joints, weights;
    // Joints without weights, or weights without joints, leave the primitive unskinned.
    out.skinned = attr("JOINTS_0") >= 0 && attr("WEIGHTS_0") >= 0;
    if (out.skinned) {
        joints = read_floats(m, attr("JOINTS_0"), 4, what + " JOINTS_0");
        weights = read_floats(m, attr("WEIGHTS_0"), 4, what + " WEIGHTS_0");
    }
    auto check = [&](const std::vector<float>& v, std::size_t per, const char* name) {
        if (!v.empty() && v.size() != n * per) throw Fail(what + ": " + name + " and POSITION differ in count");
    };
    check(nor, 3, "NORMAL");
    check(uv, 2, "TEXCOORD_0");
    check(joints, 4, "JOINTS_0");
    check(weights, 4, "WEIGHTS_0");
    out.indices = p.indices >= 0 ? read_indices(m, p.indices, what + " indices") : std::vector<std::uint32_t>();
    // Without an index list each three vertices in a row make a triangle. Writing out 0, 1, 2 and
    // so on lets the checks and the winding swap below treat both kinds alike.
    if (p.indices < 0) {
        out.indices.resize(n);
        for (std::size_t i = 0; i < n; ++i) out.indices[i] = std::uint32_t(i);
    }
    if (out.indices.size() % 3 != 0) throw Fail(what + ": indices do not make whole triangles");
    for (std::uint32_t i : out.indices)
        if (i >= n) throw Fail(what + ": an index beyond the vertices");
    // The game's winding: X is mirrored, so each triangle turns round.
    for (std::size_t t = 0; t + 2 < out.indices.size(); t += 3) std::swap(out.indices[t + 1], out.indices[t + 2]);
    // The layout written below is position in floats 0 to 2, normal in 3 to 5, texture coordinates
    // in 6 and 7, and for a skinned primitive joints in 8 to 11 and weights in 12 to 15.
    // floats_per_vertex has to agree with it.
    const int per = out.floats_per_vertex();
    out.vertices.resize(n * std::size_t(per));
    // The box starts inside out, so that the vertices pull both corners in to the mesh.
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (std::size_t i = 0; i < n; ++i) {
        float* v = &out.vertices[i * std::size_t(per)];
        const glm::vec3 p3 = mirror(glm::vec3(pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]));
        const glm::vec3 n3 = nor.empty() ? glm::vec3(0, 1, 0) : mirror(glm::vec3(nor[i * 3], nor[i * 3 + 1], nor[i * 3 + 2]));
        v[0] = p3.x, v[1] = p3.y, v[2] = p3.z, v[3] = n3.x, v[4] = n3.y, v[5] = n3.z;
        v[6] = uv.empty() ? 0 : uv[i * 2], v[7] = uv.empty() ? 0 : uv[i * 2 + 1];
        // A joint is an index into the skin's (at most 32) matrices.
        if (out.skinned)
            for (int k = 0; k < 4; ++k) {
                // The primitive does not know its skin, which is paired with it by a node, so the
                // bound is the common one of 32 and not the joint count of a certain skin.
                const float j = joints[i * 4 + std::size_t(k)];
                if (j < 0 || j >= float(kMaxJoints))
                    throw Fail(what + ": a vertex names a joint past the skin's " + std::to_string(kMaxJoints));
                v[8 + k] = j, v[12 + k] = weights[i * 4 + std::size_t(k)];
            }
        lo = glm::min(lo, p3);
        hi = glm::max(hi, p3);
    }
    // The sphere goes round the box of the unposed vertices: a box of 2 by 1 by 2 has a diagonal
    // of 3 and so a radius of 1.5. With no vertices both are 0, as the inside-out corners mean
    // nothing then.
    out.centre = n ? (lo + hi) * 0.5f : glm::vec3(0.0f);
    out.radius = n ? glm::length(hi - lo) * 0.5f : 0.0f;
    out.material = p.material;
}

}  // namespace

// Acts on a point from right to left: scale, then turn, then move. The point (1, 0, 0) with scale
// 2, 90 degrees about Y and translation (0, 1, 0) goes to (2, 0, 0), (0, 0, -2) and at last (0, 1,
// -2).
glm::mat4 NodePose::matrix() const {
    return glm::translate(glm::mat4(1.0f), translation) * glm::mat4_cast(rotation) * glm::scale(glm::mat4(1.0f), scale);
}

// The model is filled in step by step but handed out only at the end, after the checks have
// passed. The messages about the path itself do not repeat it, so a caller that reports them has
// to add the file's name.
std::shared_ptr<Model> Model::load(const std::filesystem::path& path, const std::string& name) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) throw Fail("the file does not exist");
    if (!std::filesystem::is_regular_file(path, ec)) throw Fail("not a regular file");
    // If the size cannot be had, file_size returns the largest value there is, which is refused
    // here as well.
    if (std::filesystem::file_size(path, ec) > kMaxFileBytes)
        throw Fail("larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB");
    Folder folder;
    folder.root = std::filesystem::absolute(path, ec).lexically_normal().parent_path();
    if (ec) throw Fail("its folder cannot be found (" + ec.message() + ")");
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(keep_encoded, nullptr);
    // The callbacks keep a pointer to folder, so it has to live as long as the loader reads.
    loader.SetFsCallbacks(tinygltf::FsCallbacks{fs_exists, fs_expand, fs_read, fs_write, &folder});
    tinygltf::Model m;
    std::string err, warn;
    const std::string ext = path.extension().string();
    bool ok = false;
    try {
        // Only the exact extension ".gltf" is read as JSON text; a file of any other name has to
        // be a binary glTF.
        ok = ext == ".gltf" ? loader.LoadASCIIFromFile(&m, &err, &warn, path.string())
                            : loader.LoadBinaryFromFile(&m, &err, &warn, path.string());
    } catch (const std::exception& e) {  // the JSON library's own errors
        err = e.what();
    }
    if (!ok) {
        std::string cause = err.empty() ? warn : err;
        while (!cause.empty() && (cause.back() == '\n' || cause.back() == ' ')) cause.pop_back();
        throw Fail("not a readable glTF 2.0 file: " + (cause.empty() ? std::string("unknown fault") : cause));
    }
    // Refused before the node array and the walks over it are made.
    if (m.nodes.size() > kMaxNodes) throw Fail("more than " + std::to_string(kMaxNodes) + " nodes");
    auto model = std::make_shared<Model>();
    model->name = name;
    model->file = path.string();
    // One counter for all loads, so loading the same file again gives a different serial. It is
    // atomic so that loads on different threads cannot get the same number.
    static std::atomic<long> loads{0};
    model->serial = ++loads;

    // Images keep the file's order and none is left out, because materials refer to them by
    // position. The key adds that position to the path, as in "bus.glb#2".
    for (std::size_t i = 0; i < m.images.size(); ++i) {
        ModelImage im;
        im.key = path.string() + "#" + std::to_string(i);
        // Moves the bytes out, so m's images are empty from here on.
        im.encoded = std::move(m.images[i].image);
        model->images.push_back(std::move(im));
    }
    // A material names a texture, and the texture names its image: texture 3 with source 1 gives
    // 1. A broken link at either step gives -1, no image, and does not fail the load.
    auto image_of = [&](int texture) -> int {
        if (texture < 0 || std::size_t(texture) >= m.textures.size()) return -1;
        const int src = m.textures[std::size_t(texture)].source;
        return src >= 0 && std::size_t(src) < model->images.size() ? src : -1;
    };
    for (const tinygltf::Material& mt : m.materials) {
        ModelMaterial mm;
        mm.name = mt.name;
        const auto& f = mt.pbrMetallicRoughness.baseColorFactor;
        const std::string mw = "material \"" + mt.name + "\"";
        if (f.size() == 4)
            mm.base_colour = glm::vec4(to_float(f[0], mw), to_float(f[1], mw), to_float(f[2], mw), to_float(f[3], mw));
        mm.base_image = image_of(mt.pbrMetallicRoughness.baseColorTexture.index);
        if (mt.emissiveFactor.size() == 3)
            mm.emissive = glm::vec3(to_float(mt.emissiveFactor[0], mw), to_float(mt.emissiveFactor[1], mw),
                                    to_float(mt.emissiveFactor[2], mw));
        mm.emissive_image = image_of(mt.emissiveTexture.index);
        // For any other mode alpha keeps the default of ModelMaterial.
        if (mt.alphaMode == "MASK") mm.alpha = ModelMaterial::Alpha::Mask;
        else if (mt.alphaMode == "BLEND") mm.alpha = ModelMaterial::Alpha::Blend;
        mm.cutoff = to_float(mt.alphaCutoff, mw);
        mm.double_sided = mt.doubleSided;
        // Only a JSON true under the key counts; a missing key, the number 1 or the string "true"
        // all give false.
        auto flag = [&](const char* key) {
            if (!mt.extras.IsObject() || !mt.extras.Has(key)) return false;
            const tinygltf::Value& v = mt.extras.Get(key);
            return v.IsBool() && v.Get<bool>();
        };
        mm.night_light = flag("nightLight");
        mm.beam_light = flag("beamLight");
        model->materials.push_back(mm);
    }
    for (std::size_t i = 0; i < m.meshes.size(); ++i) {
        std::vector<ModelPrimitive> prims;
        for (std::size_t k = 0; k < m.meshes[i].primitives.size(); ++k) {
            ModelPrimitive p;
            read_primitive(m, m.meshes[i].primitives[k], p,
                           "mesh \"" + m.meshes[i].name + "\" primitive " + std::to_string(k));
            // An index past the materials becomes -1, the value tinygltf also gives a primitive
            // without a material.
            if (p.material >= int(model->materials.size())) p.material = -1;
            prims.push_back(std::move(p));
        }
        model->meshes.push_back(std::move(prims));
    }
    // Sized once before the loop, so the reference out stays valid and node numbers are the file's
    // own, which children, skins and clips use.
    model->nodes.resize(m.nodes.size());
    for (std::size_t i = 0; i < m.nodes.size(); ++i) {
        const tinygltf::Node& n = m.nodes[i];
        ModelNode& out = model->nodes[i];
        // A node without a name can still be found by its number, as "node7".
        out.name = n.name.empty() ? "node" + std::to_string(i) : n.name;
        out.mesh = n.mesh >= 0 && std::size_t(n.mesh) < model->meshes.size() ? n.mesh : -1;
        out.skin = n.skin >= 0 && std::size_t(n.skin) < m.skins.size() ? n.skin : -1;
        const std::string nw = "node \"" + out.name + "\"";
        // A node may give its place as one matrix. Poses and clips work on translation, rotation
        // and scale apart, so the mirrored matrix is split into these; skew and perspective have
        // no place in a NodePose and are dropped.
        if (n.matrix.size() == 16) {
            glm::mat4 mat;
            for (int k = 0; k < 16; ++k) glm::value_ptr(mat)[k] = to_float(n.matrix[std::size_t(k)], nw);
            glm::vec3 skew;
            glm::vec4 persp;
            glm::decompose(mirror(mat), out.scale, out.rotation, out.translation, skew, persp);
        } else {
            if (n.translation.size() == 3)
                out.translation = mirror(glm::vec3(to_float(n.translation[0], nw), to_float(n.translation[1], nw),
                                                   to_float(n.translation[2], nw)));
            // The file stores x, y, z, w while glm's constructor takes w first, hence index 3 in
            // front.
            if (n.rotation.size() == 4)
                out.rotation = mirror(glm::quat(to_float(n.rotation[3], nw), to_float(n.rotation[0], nw),
                                                to_float(n.rotation[1], nw), to_float(n.rotation[2], nw)));
            // Scale is a size along each axis, without direction, so mirroring leaves it as it is.
            if (n.scale.size() == 3)
                out.scale = glm::vec3(to_float(n.scale[0], nw), to_float(n.scale[1], nw), to_float(n.scale[2], nw));
        }
        // This catches a node that is its own child; longer rings are found by the depth walk
        // below.
        for (int c : n.children) {
            if (c < 0 || std::size_t(c) >= m.nodes.size() || c == int(i))
                throw Fail("node \"" + out.name + "\" has a child that is not a node");
            out.children.push_back(c);
        }
    }
    // A pass of its own, as a child may come before its parent in the file. A child listed twice
    // under the same node also counts as having two parents.
    for (std::size_t i = 0; i < model->nodes.size(); ++i)
        for (int c : model->nodes[i].children) {
            if (model->nodes[std::size_t(c)].parent >= 0) throw Fail("node " + std::to_string(c) + " has two parents");
            model->nodes[std::size_t(c)].parent = int(i);
        }
    // Every node below a parentless one, none deeper than the bound: a ring of nodes
    // would be walked for ever, a deep chain would overflow the stack of a walk.
    for (std::size_t i = 0; i < model->nodes.size(); ++i) {
        // Counts the steps up to the root. A ring has no root, so its count passes 128 and ends
        // the walk, which also keeps the work per node small.
        int depth = 0;
        for (int n = model->nodes[i].parent; n >= 0; n = model->nodes[std::size_t(n)].parent)
            if (++depth > kMaxDepth)
                throw Fail("node \"" + model->nodes[i].name + "\" is more than " + std::to_string(kMaxDepth) +
                           " levels deep, or in a ring of nodes");
    }
    // A file that names no default scene shows its first one.
    const int scene = m.defaultScene >= 0 ? m.defaultScene : 0;
    if (std::size_t(scene) < m.scenes.size()) {
        // Takes each parentless node once. A listed node that has a parent is passed over, since
        // it is reached through that parent, and taking it as a root too would visit it twice.
        for (int r : m.scenes[std::size_t(scene)].nodes)
            if (r >= 0 && std::size_t(r) < model->nodes.size() && model->nodes[std::size_t(r)].parent < 0 &&
                std::find(model->roots.begin(), model->roots.end(), r) == model->roots.end())
                model->roots.push_back(r);
    } else {
        // Without such a scene, each node that has no parent is a root.
        for (std::size_t i = 0; i < model->nodes.size(); ++i)
            if (model->nodes[i].parent < 0) model->roots.push_back(int(i));
    }
    for (const tinygltf::Skin& s : m.skins) {
        ModelSkin sk;
        // The joint numbers in the vertices are positions in this list, and its entries are node
        // numbers, so the order must stay that of the file.
        sk.joints = s.joints;
        for (int j : sk.joints)
            if (j < 0 || std::size_t(j) >= model->nodes.size()) throw Fail("skin \"" + s.name + "\" names a joint that is not a node");
        if (sk.joints.size() > kMaxJoints)
            throw Fail("skin \"" + s.name + "\" has more than " + std::to_string(kMaxJoints) + " joints");
        // An inverse bind matrix takes a vertex from the mesh's space to its joint's. Either the
        // file has one for each joint or all are the identity, so inverse_bind and joints have the
        // same length.
        if (s.inverseBindMatrices >= 0) {
            const std::vector<float> f = read_floats(m, s.inverseBindMatrices, 16, "skin \"" + s.name + "\"");
            if (f.size() != sk.joints.size() * 16) throw Fail("skin \"" + s.name + "\": inverse bind matrices and joints differ in count");
            for (std::size_t j = 0; j < sk.joints.size(); ++j) {
                glm::mat4 mat;
                // glTF and glm both store matrices by column, so the 16 floats are copied as they
                // stand; those of joint 2 begin at float 32.
                std::memcpy(glm::value_ptr(mat), &f[j * 16], 16 * sizeof(float));
                sk.inverse_bind.push_back(mirror(mat));
            }
        } else sk.inverse_bind.assign(sk.joints.size(), glm::mat4(1.0f));
        model->skins.push_back(std::move(sk));
    }
    for (const tinygltf::Animation& a : m.animations) {
        ModelClip clip;
        clip.name = a.name;
        for (const tinygltf::AnimationChannel& ch : a.channels) {
            if (ch.sampler < 0 || std::size_t(ch.sampler) >= a.samplers.size()) throw Fail("clip \"" + a.name + "\": a channel without a sampler");
            // glTF lets a channel go without a target node. It moves nothing here, so it is
            // skipped and the rest of the clip still plays.
            if (ch.target_node < 0 || std::size_t(ch.target_node) >= model->nodes.size()) continue;
            const tinygltf::AnimationSampler& s = a.samplers[std::size_t(ch.sampler)];
            ModelChannel c;
            c.node = ch.target_node;
            if (ch.target_path == "translation") c.path = ModelChannel::Path::Translation;
            else if (ch.target_path == "rotation") c.path = ModelChannel::Path::Rotation;
            else if (ch.target_path == "scale") c.path = ModelChannel::Path::Scale;
            else continue;  // morph weights are not drawn
            c.step = s.interpolation == "STEP";
            const bool cubic = s.interpolation == "CUBICSPLINE";
            c.times = read_floats(m, s.input, 1, "clip \"" + a.name + "\" times");
            const int comps = c.path == ModelChannel::Path::Rotation ? 4 : 3;
            const std::vector<float> v = read_floats(m, s.output, comps, "clip \"" + a.name + "\" values");
            // A cubic spline has three entries for each key: the tangent in, the value and the
            // tangent out. Five translation keys thus need 5 * 3 * 3 = 45 floats, against 15 for
            // the other kinds.
            const std::size_t per_key = cubic ? 3 : 1;
            if (v.size() != c.times.size() * std::size_t(comps) * per_key)
                throw Fail("clip \"" + a.name + "\": key times and values differ in count");
            for (std::size_t k = 0; k < c.times.size(); ++k) {
                // Takes the middle entry of a cubic key and leaves the tangents, so sample blends
                // such keys in a straight line. For key 2 of a cubic rotation the value begins at
                // (2 * 3 + 1) * 4 = float 28.
                const float* e = &v[(k * per_key + (cubic ? 1 : 0)) * std::size_t(comps)];
                if (c.path == ModelChannel::Path::Rotation) {
                    const glm::quat q = mirror(glm::quat(e[3], e[0], e[1], e[2]));
                    // Stored as x, y, z, w; sample puts w first again when it rebuilds the
                    // quaternion.
                    c.values.emplace_back(q.x, q.y, q.z, q.w);
                } else if (c.path == ModelChannel::Path::Translation) c.values.emplace_back(-e[0], e[1], e[2], 0.0f);
                else c.values.emplace_back(e[0], e[1], e[2], 0.0f);
                // sample searches the keys forwards and needs them in order. Equal times are let
                // through and make a jump.
                if (k > 0 && c.times[k] < c.times[k - 1]) throw Fail("clip \"" + a.name + "\": key times go backwards");
            }
            // The clip lasts until the latest key of its channels, and a looping sample wraps at
            // that time.
            if (!c.times.empty()) clip.length = std::max(clip.length, c.times.back());
            clip.channels.push_back(std::move(c));
        }
        model->clips.push_back(std::move(clip));
    }
    return model;
}

// Goes through the nodes in file order, so of several with the same name the first is found; -1
// when there is none.
int Model::find_node(const std::string& node_name) const {
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == node_name) return int(i);
    return -1;
}

// The pointer leads into the model's own list, so it is good only while the model and that list
// stay as they are. Null when no clip has the name.
const ModelClip* Model::find_clip(const std::string& clip_name) const {
    for (const ModelClip& c : clips)
        if (c.name == clip_name) return &c;
    return nullptr;
}

// One pose for each node, at the node's own index, as sample and world_matrices expect.
std::vector<NodePose> Model::rest_pose() const {
    std::vector<NodePose> out(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) out[i] = {nodes[i].translation, nodes[i].rotation, nodes[i].scale};
    return out;
}

// Blends the clip at the given time over what poses already holds: weight 1 replaces it, 0 leaves
// it. Calls can be layered and their order counts: a clip putting x at 10 with weight 1, then one
// putting it at 20 with weight 0.5, gives 15. Nodes the clip has no channel for keep their pose.
void Model::sample(const ModelClip& clip, double time, bool loop, float weight, std::vector<NodePose>& poses) const {
    // Only a vector of the wrong size, such as an empty one, is reset. One of the right size is
    // blended onto as it is, so a caller that wants a fresh start has to fill it from rest_pose.
    if (poses.size() != nodes.size()) poses = rest_pose();
    double t = time;
    // With a length of 2 s, 5.5 s plays as 1.5 s and exactly 2 s as 0. Negative times count as 0.
    // The length test avoids a division by zero for a clip of a single key at 0.
    if (loop && clip.length > 0) t = std::fmod(std::max(0.0, time), double(clip.length));
    for (const ModelChannel& c : clip.channels) {
        if (c.times.empty()) continue;
        // Finds the last key at or before t, then how far t is towards the next. With keys at 0, 1
        // and 3 and t = 2, k is 1 and u is (2 - 1) / (3 - 1) = 0.5. Before the first key and after
        // the last one u stays 0, so the end key is held; a step channel holds each key until the
        // next.
        std::size_t k = 0;
        while (k + 1 < c.times.size() && c.times[k + 1] <= t) ++k;
        glm::vec4 a = c.values[k], b = a;
        float u = 0;
        if (k + 1 < c.times.size() && t > c.times[k]) {
            b = c.values[k + 1];
            const float span = c.times[k + 1] - c.times[k];
            u = c.step || span <= 0 ? 0.0f : float((t - c.times[k]) / span);
        }
        NodePose& p = poses[std::size_t(c.node)];
        if (c.path == ModelChannel::Path::Rotation) {
            const glm::quat qa(a.w, a.x, a.y, a.z), qb(b.w, b.x, b.y, b.z);
            // The inner slerp goes between the two keys, the outer one from the present pose
            // towards the result by weight.
            p.rotation = glm::slerp(p.rotation, glm::slerp(qa, qb, u), weight);
        } else {
            const glm::vec3 v = glm::mix(glm::vec3(a), glm::vec3(b), u);
            if (c.path == ModelChannel::Path::Translation) p.translation = glm::mix(p.translation, v, weight);
            else p.scale = glm::mix(p.scale, v, weight);
        }
    }
}

// Gives each node's matrix in the model's space. poses must have one entry for each node, as the
// size is not checked here.
void Model::world_matrices(const std::vector<NodePose>& poses, std::vector<glm::mat4>& out) const {
    // Nodes that no root leads to, such as those outside the chosen scene, keep the identity.
    out.assign(nodes.size(), glm::mat4(1.0f));
    // Parents come before children when walked from the roots.
    std::vector<int> stack(roots.rbegin(), roots.rend());
    // Works each node out once even if the lists name it twice, and so would also end a walk round
    // a ring.
    std::vector<char> seen(nodes.size(), 0);
    while (!stack.empty()) {
        const int n = stack.back();
        stack.pop_back();
        if (seen[std::size_t(n)]) continue;
        seen[std::size_t(n)] = 1;
        const glm::mat4 local = poses[std::size_t(n)].matrix();
        const int parent = nodes[std::size_t(n)].parent;
        // The parent's matrix is ready, because a child goes on the stack only after its parent
        // has been worked out.
        out[std::size_t(n)] = parent >= 0 ? out[std::size_t(parent)] * local : local;
        // Pushed in reverse so that children come off the stack in their listed order.
        for (auto it = nodes[std::size_t(n)].children.rbegin(); it != nodes[std::size_t(n)].children.rend(); ++it)
            stack.push_back(*it);
    }
}

}  // namespace velmora
