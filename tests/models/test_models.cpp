// The shipped models load through tinygltf with their textures, and keep the node names,
// skins and clips the game binds to (docs/models.md).
#include <gtest/gtest.h>
#include <tiny_gltf.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "support/GeneratorCheck.h"

namespace fs = std::filesystem;

namespace {

const fs::path kModels = fs::path(VELMORA_SOURCE_DIR) / "content" / "models";

std::vector<fs::path> model_files() {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(kModels))
        if (e.path().extension() == ".glb") out.push_back(e.path());
    // Directory iteration has no fixed order; sorting makes every run visit the models in the same
    // order.
    std::sort(out.begin(), out.end());
    return out;
}

bool load(const fs::path& p, tinygltf::Model& m, std::string& err) {
    tinygltf::TinyGLTF loader;
    std::string warn;
    bool ok = loader.LoadBinaryFromFile(&m, &err, &warn, p.string());
    // A warning counts as a failure, and its text joins `err` so that the caller's assertion
    // message shows it.
    if (!warn.empty()) err += " warning: " + warn;
    return ok && warn.empty();
}

std::set<std::string> node_names(const tinygltf::Model& m) {
    std::set<std::string> out;
    for (const auto& n : m.nodes) out.insert(n.name);
    return out;
}

// Searching backwards from position 0 can match only at the start, so this is a prefix test that
// does not scan the rest of the string.
bool starts_with(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

}  // namespace

TEST(Models, CommittedFilesAreWhatTheGeneratorMakes) {
    velmora::test::run_generator_check("tools/models/make_models.py", "python3 tools/models/make_models.py");
}

// Every model loads without error or warning, its images decode to power-of-two sizes, and
// every primitive's indices stay inside its vertices.
TEST(Models, EveryModelLoadsWithItsTextures) {
    auto files = model_files();
    // Without a lower bound an empty folder would pass, as the loop below would have nothing to
    // check.
    ASSERT_GE(files.size(), 60u);
    for (const auto& p : files) {
        SCOPED_TRACE(p.filename().string());
        tinygltf::Model m;
        std::string err;
        ASSERT_TRUE(load(p, m, err)) << err;
        ASSERT_EQ(m.scenes.size(), 1u);
        for (const auto& img : m.images) {
            EXPECT_GT(img.width, 0) << img.uri;
            // A power of two shares no bit with the number below it: 256 & 255 is 0, while 300 &
            // 299 is 296. Zero would also give 0, hence the separate check that the width is
            // positive.
            EXPECT_EQ(img.width & (img.width - 1), 0) << img.uri;
            EXPECT_EQ(img.height & (img.height - 1), 0) << img.uri;
            // The decoded image holds one byte per channel, so 256 by 256 with 4 channels must
            // give 262144 bytes.
            EXPECT_EQ(img.image.size(), size_t(img.width) * img.height * img.component) << img.uri;
        }
        for (const auto& mesh : m.meshes)
            for (const auto& prim : mesh.primitives) {
                const auto& pos = m.accessors[prim.attributes.at("POSITION")];
                const auto& ia = m.accessors[prim.indices];
                const auto& view = m.bufferViews[ia.bufferView];
                // The accessor's offset counts from the start of its view, and the view's from the
                // start of the buffer, so both are added. The indices are then read as a packed
                // array.
                const unsigned char* base = m.buffers[view.buffer].data.data() + view.byteOffset + ia.byteOffset;
                for (size_t i = 0; i < ia.count; ++i) {
                    size_t v = ia.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT
                                   ? reinterpret_cast<const uint16_t*>(base)[i]
                                   : reinterpret_cast<const uint32_t*>(base)[i];
                    // Indices count from 0: with 24 positions the highest one allowed is 23.
                    ASSERT_LT(v, pos.count) << mesh.name;
                }
                EXPECT_EQ(pos.minValues.size(), 3u) << mesh.name;
            }
    }
}

TEST(Models, BusesHaveTheirMovingParts) {
    for (const char* bus : {"bus_city.glb", "bus_coach.glb", "bus_showroom.glb", "bus_traffic.glb"}) {
        fs::path p = kModels / bus;
        SCOPED_TRACE(bus);
        tinygltf::Model m;
        std::string err;
        ASSERT_TRUE(load(p, m, err)) << err;
        auto names = node_names(m);
        for (const char* n : {"body", "door_front", "door_rear", "wheel_fl", "wheel_fr", "wheel_rl", "wheel_rr",
                              "headlights", "brakelights", "indicator_left", "indicator_right", "mirror_left",
                              "mirror_right", "destination_sign", "steering_wheel", "driver_seat", "camera_driver"})
            EXPECT_TRUE(names.count(n)) << n;
        // Wheels sit on the ground with their origin at the hub, left (+X) and right (-X).
        for (const auto& n : m.nodes) {
            if (!starts_with(n.name, "wheel_")) continue;
            ASSERT_EQ(n.translation.size(), 3u) << n.name;
            EXPECT_GT(n.translation[1], 0.4) << n.name;
            // "wheel_" takes characters 0 to 5, so in "wheel_fl" character 6 is the f and
            // character 7 the l. Comparing two truth values tests both sides at once: an l needs a
            // positive X, and any other letter must not have one.
            EXPECT_EQ(n.translation[0] > 0, n.name[7] == 'l') << n.name;
            // The same test along Z: front wheels lie at positive Z, rear wheels do not.
            EXPECT_EQ(n.translation[2] > 0, n.name[6] == 'f') << n.name;
        }
    }
}

TEST(Models, PeopleAreSkinnedWithWalkAndIdle) {
    int people = 0;
    for (const auto& p : model_files()) {
        if (!starts_with(p.filename().string(), "person_")) continue;
        ++people;
        SCOPED_TRACE(p.filename().string());
        tinygltf::Model m;
        std::string err;
        ASSERT_TRUE(load(p, m, err)) << err;
        ASSERT_EQ(m.skins.size(), 1u);
        EXPECT_EQ(m.skins[0].joints.size(), 11u);
        // A skin needs one inverse bind matrix for each joint, so this count must follow the joint
        // count above.
        EXPECT_EQ(m.accessors[m.skins[0].inverseBindMatrices].count, 11u);
        std::set<std::string> clips;
        for (const auto& a : m.animations) clips.insert(a.name);
        EXPECT_TRUE(clips.count("walk"));
        EXPECT_TRUE(clips.count("idle"));
        bool skinned = false;
        // tinygltf leaves `skin` and `mesh` at -1 when a node has none. Skin 0 is the only one
        // possible here, since the model was just shown to have exactly one.
        for (const auto& n : m.nodes)
            if (n.skin == 0 && n.mesh >= 0) {
                skinned = true;
                const auto& prim = m.meshes[n.mesh].primitives[0];
                EXPECT_TRUE(prim.attributes.count("JOINTS_0"));
                EXPECT_TRUE(prim.attributes.count("WEIGHTS_0"));
            }
        EXPECT_TRUE(skinned);
    }
    // Catches renamed or missing files, which the prefix filter would otherwise skip without a
    // failure.
    EXPECT_GE(people, 10);
}

namespace {

// Runs the generator's validator on one file; returns its exit status and what it printed.
int validate(const fs::path& file, std::string& out) {
    // The process id in the name keeps test processes running side by side from sharing a log.
    fs::path log = fs::temp_directory_path() / ("velmora_validate_" + std::to_string(getpid()) + ".log");
    // Standard error is redirected after standard output, so both end up in the log; in the other
    // order the error text would miss it. The quotes keep paths with spaces whole.
    std::string cmd = "python3 " VELMORA_SOURCE_DIR "/tools/models/make_models.py --validate '" + file.string() +
                      "' > '" + log.string() + "' 2>&1";
    int status = std::system(cmd.c_str());
    std::ifstream in(log);
    out.assign((std::istreambuf_iterator<char>(in)), {});
    fs::remove(log);
    // A command ended by a signal has no exit status and gives -1, which matches none of the
    // values the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// A damaged model is refused with the file and the fault named.
TEST(Models, ValidatorRefusesDamagedFilesNamingTheFault) {
    std::ifstream in(kModels / "car_red.glb", std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), {});
    std::string out;
    int ok = validate(kModels / "car_red.glb", out);
    // The shell returns 127 when it cannot find the command.
    if (ok == 127) GTEST_SKIP() << "python3 not available";
    // The undamaged file has to pass first, or a validator that refuses everything would satisfy
    // the cases below.
    ASSERT_EQ(ok, 0) << out;

    auto count_of_first_accessor = [](std::string s) {
        // The 8 is the length of "count": with its quotes and colon, so `at` lands on the first
        // digit.
        size_t at = s.find("\"count\":") + 8;
        size_t end = s.find_first_not_of("0123456789", at);
        // A count of 36, for example, becomes 99, and 576 becomes 999.
        s.replace(at, end - at, std::string(end - at, '9'));  // same length keeps the chunk sizes
        return s;
    };
    auto version = [](std::string s) {
        size_t at = s.find("\"version\":\"2.0\"");
        // The 2 is the twelfth character of the matched text, at offset 11, so the version becomes
        // 3.0 with no change in length.
        s[at + 11] = '3';
        return s;
    };
    struct Case {
        const char* name;
        std::string data;
        const char* fault;
    } cases[] = {
        {"cut short", good.substr(0, good.size() / 2), "header says"},
        {"accessor past its view", count_of_first_accessor(good), "runs past its buffer view"},
        {"wrong version", version(good), "asset.version"},
        {"not a model", "hello, this is no glTF file at all", "not a glTF binary"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path bad = fs::temp_directory_path() / ("velmora_damaged_" + std::to_string(getpid()) + ".glb");
        // The stream is a temporary that closes at the end of this statement, so the whole file is
        // on disk before the validator opens it.
        std::ofstream(bad, std::ios::binary).write(c.data.data(), std::streamsize(c.data.size()));
        EXPECT_EQ(validate(bad, out), 1) << out;
        EXPECT_NE(out.find(bad.string()), std::string::npos) << out;
        EXPECT_NE(out.find(c.fault), std::string::npos) << out;
        fs::remove(bad);
    }
}
