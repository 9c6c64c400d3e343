// The model reader on text glTF files with buffers of their own: a good one reads, and a
// broken or hostile one is refused with its cause instead of reading files elsewhere,
// blocking, allocating without bound or looping.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>

#include "engine/content/Json.h"

#include "engine/assets/Model.h"

using namespace velmora;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// A scratch model folder that lives as long as the test's local variable. The destructor also runs
// when an ASSERT leaves the test early, so nothing stays behind.
struct Folder {
    fs::path dir = fs::temp_directory_path() / ("velmora-model-file-" + std::to_string(::getpid()));
    Folder() {
        fs::remove_all(dir);
        fs::create_directories(dir / "models" / "parts");
    }
    ~Folder() { fs::remove_all(dir); }
};

// One triangle: three positions (36 bytes) then three byte indices, in `uri`.
std::string triangle_bytes() {
    const float p[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::string b(reinterpret_cast<const char*>(p), sizeof p);
    // The length must be given: the literal starts with a zero byte, and without the 4 the string
    // would be empty. The last byte is padding that brings 36 + 3 up to the 40 bytes the buffer
    // declares.
    b += std::string("\0\1\2\0", 4);
    return b;
}

// A valid model that the tests then spoil one piece at a time. Positions fill bytes 0 to 35 of the
// buffer and indices bytes 36 to 38. The uri is spliced into the JSON text unescaped, so it must
// hold no quotes or backslashes.
json triangle(const std::string& uri) {
    return json::parse(R"({
      "asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
      "nodes": [{"name": "tri", "mesh": 0, "translation": [2, 0, 0]}],
      "meshes": [{"name": "tri", "primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
      "accessors": [
        {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 1]},
        {"bufferView": 1, "componentType": 5121, "count": 3, "type": "SCALAR"}],
      "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 3}],
      "buffers": [{"uri": ")" +
                       uri + R"(", "byteLength": 40}]})");
}

// Turns a load into text that can be compared: the error's message, or "(read)" if the model was
// accepted, which then shows up in the failed check. Exceptions other than runtime_error pass
// through and fail the test.
std::string refusal(const fs::path& file) {
    try {
        Model::load(file, "m");
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(read)";
}

}  // namespace

TEST(ModelFile, ATextModelReadsItsBufferFromItsFolder) {
    Folder f;
    std::ofstream(f.dir / "models" / "parts" / "tri.bin", std::ios::binary) << triangle_bytes();
    std::ofstream(f.dir / "models" / "tri.gltf") << triangle("parts/tri.bin");
    const auto m = Model::load(f.dir / "models" / "tri.gltf", "tri");
    ASSERT_EQ(m->meshes.size(), 1u);
    ASSERT_EQ(m->meshes[0].size(), 1u);
    const ModelPrimitive& p = m->meshes[0][0];
    // The file holds 0, 1, 2. Mirroring one axis turns a triangle inside out, so the last two
    // indices swap to keep its front side. The same mirroring takes the first vertex's X from 1 to
    // -1 and the node's from 2 to -2.
    EXPECT_EQ(p.indices, (std::vector<std::uint32_t>{0, 2, 1})) << "wound for the mirrored axes";
    EXPECT_EQ(p.vertices[0], -1.0f) << "X mirrored";
    EXPECT_EQ(m->nodes[0].translation, glm::vec3(-2, 0, 0));
}

TEST(ModelFile, ABrokenOrHostileModelIsRefusedWithItsCause) {
    Folder f;
    const fs::path models = f.dir / "models";
    // This file holds a perfectly good buffer, so a refusal can only come from where it lies, not
    // from its contents.
    std::ofstream(f.dir / "outside.bin", std::ios::binary) << triangle_bytes();
    std::ofstream(models / "tri.bin", std::ios::binary) << triangle_bytes();
    // Opening a FIFO to read waits for a writer, and there is none here, so a loader that opened
    // it would hang the test.
    ASSERT_EQ(::mkfifo((models / "fifo.bin").c_str(), 0644), 0);
    // Each case makes one change to a good model, so the cause can be pinned to it. A count of 4
    // needs 48 bytes of a 36-byte view. A count of 2^62 times 12 bytes wraps to 0 in 64 bits, so a
    // plain product would seem to fit. 1e39 fits a double but exceeds a float's limit of about
    // 3.4e38.
    struct Case {
        const char* what;
        std::function<void(json&)> change;
        const char* cause;
    } cases[] = {
        {"a buffer outside the model's folder", [](json& j) { j["buffers"][0]["uri"] = "../outside.bin"; },
         "outside the model's folder"},
        {"a buffer named by an absolute path (looked for in the model's folder only)",
         [&](json& j) { j["buffers"][0]["uri"] = (f.dir / "outside.bin").string(); }, "File not found"},
        {"a buffer that is a FIFO (it would block)", [](json& j) { j["buffers"][0]["uri"] = "fifo.bin"; },
         "not a regular file"},
        {"zeros without end",
         [](json& j) {
             // Without a bufferView, glTF defines the elements as zeros, so no file size limits
             // the count: 4000000000 of them at 12 bytes each would take 48 GB.
             j["accessors"][0] = json::parse(R"({"componentType": 5126, "count": 4000000000, "type": "VEC3"})");
         },
         "more than 16777216 elements"},
        {"an accessor past its view", [](json& j) { j["accessors"][0]["count"] = 4; },
         "reaches past the end of its buffer view"},
        {"an accessor whose end overflows", [](json& j) { j["accessors"][0]["count"] = std::uint64_t(1) << 62; },
         "reaches past the end of its buffer view"},
        {"indices of signed bytes", [](json& j) { j["accessors"][1]["componentType"] = 5120; },
         "not of unsigned integers"},
        {"a ring of nodes",
         [](json& j) {
             // Node 0 has child 1 and node 1 has child 0, so a walk without a check would never
             // end.
             j["nodes"] = json::parse(R"([{"name": "a", "children": [1]}, {"name": "b", "children": [0]}])");
         },
         "ring of nodes"},
        {"a number past a float", [](json& j) { j["nodes"][0]["translation"] = json::parse("[1e39, 0, 0]"); },
         "past the range of a float"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh model, so changes do not pile up.
        json j = triangle("tri.bin");
        c.change(j);
        std::ofstream(models / "m.gltf", std::ios::trunc) << j;
        // The message is streamed only when the check fails, so the second load does not happen in
        // a passing run.
        EXPECT_NE(refusal(models / "m.gltf").find(c.cause), std::string::npos)
            << c.what << ": " << refusal(models / "m.gltf");
    }
    // A chain of nodes deeper than any walk should go.
    json deep = triangle("tri.bin");
    std::string chain = "[";
    // Node k has the single child k + 1 and the closing empty node is number 200. That makes 201
    // levels with no ring, so only the depth limit of 128 can refuse it.
    for (int k = 0; k < 200; ++k) chain += R"({"children": [)" + std::to_string(k + 1) + "]},";
    deep["nodes"] = json::parse(chain + "{}]");
    std::ofstream(models / "deep.gltf") << deep;
    EXPECT_NE(refusal(models / "deep.gltf").find("more than 128 levels deep"), std::string::npos)
        << refusal(models / "deep.gltf");
    // The model itself as a FIFO is refused before anything opens it.
    ASSERT_EQ(::mkfifo((models / "fifo.glb").c_str(), 0644), 0);
    EXPECT_EQ(refusal(models / "fifo.glb"), "not a regular file");
}
