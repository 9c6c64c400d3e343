// Models in scene files: declared, drawn by node or expanded into objects, refused at load
// when their file is missing or broken; their clips played by the Animator; the visual
// wheel of a WheelCollider rolling with the wheel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/components/Animator.h"
#include "engine/components/MeshRenderer.h"
#include "engine/components/WheelCollider.h"
#include "engine/content/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Input.h"
#include "engine/core/Engine.h"
#include "support/TestGame.h"

using namespace velmora;
using velmora::test::TestGame;

namespace {

// The models are placed under "assets", so pointers to them start at "/assets/models" and pointers
// to objects at "/objects". Both arguments are JSON text.
std::string model_scene(const std::string& objects, const std::string& models) {
    return R"({"format": "velmora-scene/1", "name": "T", "objects": )" + objects + R"(, "assets": {"models": )" + models +
           "}}";
}

// The path is relative to the content directory, so a test that sets its own content_dir has to
// put a copy of the bus there.
const char* kBus = R"({"citybus": {"file": "models/bus_city.glb"}})";

TEST(ModelAssets, ExpandedModelBringsItsNodesInAsObjectsAndJoinsDeclaredOnes) {
    TestGame g;
    // Three ways to meet the model's nodes in one scene: "door_front" is declared under the same
    // path as a node and must be joined with it, the wheel's "visual" names a part that this JSON
    // does not declare, and "spare" draws a single node without expanding anything.
    g.load_text(model_scene(R"([{"name": "bus", "components": [{"type": "MeshRenderer", "model": "citybus", "expand": true}],
        "children": [{"name": "bus_city", "children": [{"name": "door_front", "active": false}]},
                     {"name": "w0", "components": [{"type": "WheelCollider", "visual": "bus/bus_city/wheel_fl"}]}]},
        {"name": "spare", "components": [{"type": "MeshRenderer", "model": "citybus", "node": "wheel_fl"}]}])",
                      kBus));
    const MeshRenderer& owner = g.comp<MeshRenderer>("bus");
    // If the owner still drew its subtree, each part would be drawn twice, once by the owner and
    // once by its own object.
    EXPECT_FALSE(owner.subtree) << "the parts draw themselves";
    for (const char* part : {"bus/bus_city/wheel_fl", "bus/bus_city/wheel_rr", "bus/bus_city/body",
                             "bus/bus_city/door_rear", "bus/bus_city/headlights"}) {
        SCOPED_TRACE(part);
        const MeshRenderer& r = g.comp<MeshRenderer>(part);
        // The same pointer, not just an equal model: the parts share the owner's model. Each draws
        // its own node and not what lies below it, since nodes below have objects of their own.
        EXPECT_EQ(r.model(), owner.model());
        EXPECT_FALSE(r.subtree);
    }
    // The wheel object stands at the wheel's centre: the front left wheel in the game's
    // axes is at -X (left), +Z (front), its radius up.
    const glm::vec3 wheel = g.obj("bus/bus_city/wheel_fl").position();
    EXPECT_LT(wheel.x, -0.9f);
    EXPECT_GT(wheel.z, 3.0f);
    EXPECT_NEAR(wheel.y, 0.55f, 0.03f);
    // An unresolved reference gives null here and fails the comparison instead of breaking the
    // test.
    EXPECT_EQ(g.comp<WheelCollider>("bus/w0").visual.get_or_null(), &g.obj("bus/bus_city/wheel_fl"))
        << "a field can name an expanded part";
    // The declared door kept its own state and gained the node's look.
    EXPECT_FALSE(g.self_on("bus/bus_city/door_front"));
    // Inactive in the scene and still inactive after the join, but with the node to draw filled in
    // by the expansion.
    EXPECT_EQ(g.comp<MeshRenderer>("bus/bus_city/door_front").node, "door_front");
    EXPECT_EQ(g.comp<MeshRenderer>("spare").node, "wheel_fl");
    // Nothing was expanded here, so this renderer has to draw whatever hangs below its node as
    // well.
    EXPECT_TRUE(g.comp<MeshRenderer>("spare").subtree);
}

TEST(ModelAssets, AMissingOrBrokenModelIsRefusedAtLoadWithTheFileAndTheCause) {
    const auto content = std::filesystem::temp_directory_path() / ("velmora-models-" + std::to_string(::getpid()));
    std::filesystem::create_directories(content / "models");
    // Plain text under a .glb name. The temporary stream closes at once, so the file is complete
    // before a game reads it.
    std::ofstream(content / "models" / "garbage.glb") << "this is not a model";
    {
        // A header that promises more than the file holds.
        std::ofstream out(content / "models" / "cut.glb", std::ios::binary);
        std::ifstream in(VELMORA_SOURCE_DIR "/content/models/bus_city.glb", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The first half of the real bus, so the header is intact and only the length gives it
        // away. The block ends here to close the stream and get the bytes onto the disk.
        out << bytes.substr(0, bytes.size() / 2);
    }
    // As in the loader's own tests, the pointer is compared in full and the cause is searched for
    // in the message. In "unknown hidden node" the first entry, "headlights", exists in the model,
    // so the pointer must name the second one, "/hide/1".
    struct Case {
        const char* what;
        std::string models, objects;
        const char* pointer;
        const char* cause;
    } cases[] = {
        {"missing", R"({"m": {"file": "models/nothere.glb"}})", "[]", "/assets/models/m/file",
         "file \"models/nothere.glb\" not found"},
        {"not glTF", R"({"m": {"file": "models/garbage.glb"}})", "[]", "/assets/models/m/file",
         "model file \"models/garbage.glb\": not a readable glTF 2.0 file"},
        {"truncated", R"({"m": {"file": "models/cut.glb"}})", "[]", "/assets/models/m/file",
         "model file \"models/cut.glb\": not a readable glTF 2.0 file"},
        {"no file", R"({"m": {}})", "[]", "/assets/models/m/file", "missing"},
        {"unknown model", "{}", R"([{"name": "a", "components": [{"type": "MeshRenderer", "model": "bus"}]}])",
         "/objects/0/components/0/model", "no model named \"bus\""},
        {"unknown node", kBus, R"([{"name": "a", "components": [{"type": "MeshRenderer", "model": "citybus", "node": "wing"}]}])",
         "/objects/0/components/0/node", "has no node \"wing\""},
        {"unknown hidden node", kBus,
         R"([{"name": "a", "components": [{"type": "MeshRenderer", "model": "citybus", "hide": ["headlights", "wing"]}]}])",
         "/objects/0/components/0/hide/1", "has no node \"wing\""},
        {"node without a model", "{}", R"([{"name": "a", "components": [{"type": "MeshRenderer", "node": "wheel_fl"}]}])",
         "/objects/0/components/0/node", "without a model"},
    };
    // The node cases need a bus that loads from this directory, otherwise they would be refused
    // for a missing file and not for the node. Its textures go to the same place relative to the
    // model.
    std::filesystem::copy(VELMORA_SOURCE_DIR "/content/models/bus_city.glb", content / "models" / "bus_city.glb");
    std::filesystem::create_directories(content / "models" / "textures");
    for (const auto& e : std::filesystem::directory_iterator(VELMORA_SOURCE_DIR "/content/models/textures"))
        std::filesystem::copy(e.path(), content / "models" / "textures" / e.path().filename(),
                              std::filesystem::copy_options::skip_existing);
    for (const Case& c : cases) {
        TestGame::Config cfg;
        cfg.content_dir = content;
        // A new game for each case, so no model read for an earlier one can be found again. It is
        // destroyed at the end of each round, before the directory is removed.
        TestGame g(cfg);
        try {
            g.engine().loader().load_text(model_scene(c.objects, c.models), "town.json");
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const LoadError& e) {
            EXPECT_EQ(e.file(), "town.json") << c.what;
            EXPECT_EQ(e.pointer(), c.pointer) << c.what << ": " << e.what();
            EXPECT_NE(e.cause().find(c.cause), std::string::npos) << c.what << ": " << e.what();
        }
    }
    std::filesystem::remove_all(content);
}

TEST(ModelAssets, TheAnimatorPlaysWalkWhileTheFlagIsOnAndFadesBackToIdle) {
    TestGame g;
    // The scene names no clip: the "walk" flag alone has to select it. The fade of 0.25 s sets the
    // times used below.
    g.load_text(model_scene(R"([{"name": "walker", "components": [{"type": "MeshRenderer", "model": "p"},
        {"type": "Animator", "parameters": {"walk": true}, "fade": 0.25}]}])",
                      R"({"p": {"file": "models/person_passenger_a.glb"}})"));
    Animator& a = g.comp<Animator>("walker");
    const Model& m = *g.comp<MeshRenderer>("walker").model();
    const int leg = m.find_node("upperleg_l");
    // ASSERT, because the index is used as a subscript from here on, and a negative one turned
    // into size_t would be far out of range.
    ASSERT_GE(leg, 0);
    g.run_for(0.3);
    EXPECT_EQ(a.model_clip(), "walk");
    ASSERT_EQ(a.model_pose().size(), m.nodes.size());
    // A copy, since the animator changes its pose as the game runs on.
    const glm::quat stride1 = a.model_pose()[std::size_t(leg)].rotation;
    g.run_for(0.27);  // a quarter of the walk cycle on
    const glm::quat stride2 = a.model_pose()[std::size_t(leg)].rotation;
    // The dot product of two unit quaternions is the cosine of half the angle between them, and
    // abs() treats q and -q as the same rotation. Below 0.9999 means that the leg has turned by
    // more than about 1.6 degrees.
    EXPECT_LT(std::abs(glm::dot(stride1, stride2)), 0.9999f) << "the leg swings";
    a.set_bool("walk", false);
    // Short of the 0.25 s fade, so the pose is still a blend, although model_clip() already names
    // the clip it is fading to.
    g.run_for(0.1);
    EXPECT_EQ(a.model_clip(), "idle");
    // Mid-fade the pose lies between the two clips; after the fade it is idle's alone.
    std::vector<NodePose> idle = m.rest_pose();
    // Samples idle at 0.1 s, the time since the flag went off, so the comparison is with the pose
    // the leg would have if there were no fade.
    m.sample(*m.find_clip("idle"), 0.1, true, 1.0f, idle);
    EXPECT_LT(std::abs(glm::dot(a.model_pose()[std::size_t(leg)].rotation, idle[std::size_t(leg)].rotation)), 0.99999f);
    g.run_for(0.3);
    // Started again from the rest pose, so nothing of the earlier sample is left in the reference.
    idle = m.rest_pose();
    // 0.1 s and 0.3 s have passed since the switch, so idle stands at 0.4 s and the 0.25 s fade is
    // over. Now the two poses must agree.
    m.sample(*m.find_clip("idle"), 0.4, true, 1.0f, idle);
    EXPECT_GT(std::abs(glm::dot(a.model_pose()[std::size_t(leg)].rotation, idle[std::size_t(leg)].rotation)), 0.9999f);
}

TEST(ModelAssets, TheAnimatorsSpeedAndPhaseSetWhereInItsClipAPersonIs) {
    // A crowd out of step: `phase` is where the first clip starts, `speed` its rate.
    TestGame g;
    // Three people with the same model and flag. "still" has speed 0 and a phase, "slow" has
    // neither field and so runs on the defaults, and "fast" has only its speed doubled.
    g.load_text(model_scene(R"([{"name": "still", "components": [{"type": "MeshRenderer", "model": "p"},
        {"type": "Animator", "parameters": {"walk": true}, "speed": 0, "phase": 0.3}]},
        {"name": "slow", "components": [{"type": "MeshRenderer", "model": "p"}, {"type": "Animator", "parameters": {"walk": true}}]},
        {"name": "fast", "components": [{"type": "MeshRenderer", "model": "p"},
        {"type": "Animator", "parameters": {"walk": true}, "speed": 2}]}])",
                      R"({"p": {"file": "models/person_passenger_a.glb"}})"));
    const Model& m = *g.comp<MeshRenderer>("still").model();
    // One index serves all three, because they name the same model.
    const std::size_t leg = std::size_t(m.find_node("upperleg_l"));
    g.run_for(0.4);
    std::vector<NodePose> at = m.rest_pose();
    // The reference is taken at the phase, 0.3, and not at the 0.4 s that have passed: at speed 0
    // the clip must not have moved on.
    m.sample(*m.find_clip("walk"), 0.3, true, 1.0f, at);
    auto leg_of = [&](const char* who) { return g.comp<Animator>(who).model_pose()[leg].rotation; };
    EXPECT_GT(std::abs(glm::dot(leg_of("still"), at[leg].rotation)), 0.99999f) << "held at its phase";
    // Both start at the same point of the clip, so after 0.4 s the fast one is 0.8 s into it.
    EXPECT_LT(std::abs(glm::dot(leg_of("slow"), leg_of("fast"))), 0.9999f) << "twice the rate is further on";
}

TEST(ModelAssets, NightLightMaterialsAreMarkedFromTheirExtras) {
    TestGame g;
    g.load_text(model_scene(R"([{"name": "lamp", "components": [{"type": "MeshRenderer", "model": "l"}]}])",
                      R"({"l": {"file": "models/street_lamp.glb"}})"));
    const Model& m = *g.comp<MeshRenderer>("lamp").model();
    std::map<std::string, bool> night;
    for (const ModelMaterial& mm : m.materials) {
        night[mm.name] = mm.night_light;
        EXPECT_FALSE(mm.beam_light) << mm.name << ": a street lamp is no headlamp";
    }
    // The whole map is compared, so a material added to the lamp, renamed or dropped fails here as
    // well as a wrong mark.
    EXPECT_EQ(night, (std::map<std::string, bool>{{"lamp_street", true}, {"palette", false}}));
}

// Vehicle headlamp lenses glow only in the dark, with the beams (and so are marked as lit
// with them); brake lights, indicators and the police beacons are switched by their nodes
// and glow whenever they show.
TEST(ModelAssets, OnlyTheHeadlampsOfTheVehiclesAreNightLights) {
    for (const char* file : {"bus_city", "bus_coach", "car_red", "car_police"}) {
        SCOPED_TRACE(file);
        TestGame g;
        g.load_text(model_scene(R"([{"name": "v", "components": [{"type": "MeshRenderer", "model": "m"}]}])",
                          std::string(R"({"m": {"file": "models/)") + file + R"(.glb"}})"));
        // Only materials whose name starts with "lamp_" are collected; rfind with position 0 tests
        // just the start of the name. The body's other materials are left out of the checks.
        std::map<std::string, bool> night, beams;
        for (const ModelMaterial& mm : g.comp<MeshRenderer>("v").model()->materials)
            if (mm.name.rfind("lamp_", 0) == 0) night[mm.name] = mm.night_light, beams[mm.name] = mm.beam_light;
        // at() throws when the name is not there, so a vehicle without this material fails the
        // test instead of passing unnoticed. The same goes for the brake lamp below.
        EXPECT_TRUE(night.at("lamp_head"));
        // Checked both ways: the headlamp must carry the beam mark, and no other lamp may.
        for (const auto& [name, lit] : beams) EXPECT_EQ(lit, name == "lamp_head") << name;
        EXPECT_FALSE(night.at("lamp_brake"));
        // A vehicle may lack these two, so they are looked up first and checked where they exist.
        for (const char* lit : {"lamp_indicator", "lamp_blue"}) {
            if (night.count(lit)) {
                EXPECT_FALSE(night.at(lit)) << lit;
            }
        }
    }
}

TEST(ModelAssets, AWheelsVisualRollsFasterWithSpeedAndRidesItsSuspension) {
    TestGame g;
    // The road is 0.2 thick and centred at -0.1, so its surface is at height 0. It runs from -1000
    // to 1000 along Z and the bus starts at -900, which leaves about 1900 to drive. Only "w0" has
    // a visual, a sibling of the wheel under the bus.
    g.load_text(R"({"format": "velmora-scene/1", "name": "Yard", "objects": [
      {"name": "road", "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "size": [400, 0.2, 2000]}]},
      {"name": "bus", "position": [0, 0.3, -900], "components": [
        {"type": "Rigidbody", "mass": 12000}, {"type": "BoxCollider", "size": [2.5, 3, 11], "center": [0, 2, 0]},
        {"type": "VehicleController"}],
       "children": [
        {"name": "w0", "position": [-1.1, 0.8, 3.3], "components": [{"type": "WheelCollider", "radius": 0.5, "visual": "bus/shown0"}]},
        {"name": "w1", "position": [1.1, 0.8, 3.3], "components": [{"type": "WheelCollider", "radius": 0.5}]},
        {"name": "w2", "position": [-1.1, 0.8, -2.6], "components": [{"type": "WheelCollider", "radius": 0.5}]},
        {"name": "w3", "position": [1.1, 0.8, -2.6], "components": [{"type": "WheelCollider", "radius": 0.5}]},
        {"name": "shown0"}]}]})");
    const WheelCollider& w = g.comp<WheelCollider>("bus/w0");
    const Object& shown = g.obj("bus/shown0");
    // Time for the bus to drop onto its wheels and the suspension to come to rest before it is
    // measured.
    g.run_for(2);
    // At rest the wheel hangs below its mount by the suspension's length, unrolled.
    const glm::vec3 mount = g.obj("bus/w0").position();
    // The offset goes down along the bus's own up axis and not the world's, so the check also
    // holds when the body is tilted a little.
    EXPECT_NEAR(glm::length(shown.position() - (mount - g.obj("bus").rotation() * glm::vec3(0, 1, 0) * w.suspension_length)),
                0.0f, 1e-3f);
    // With a suspension length of zero the check above would pass for a wheel that just sits at
    // its mount; this rules that out.
    EXPECT_GT(w.suspension_length, 0.05f);
    // Turn per 0.1 s at two speeds: faster, more.
    auto turn_in = [&](double seconds) {
        const glm::quat before = shown.rotation();
        g.run_for(seconds);
        // Both rotations are first taken relative to the bus, then the earlier one is removed from
        // the later. What remains is the wheel's own turn, without any turning or pitching of the
        // body.
        const glm::quat rel = glm::inverse(g.obj("bus").rotation()) * shown.rotation() *
                              glm::inverse(glm::inverse(g.obj("bus").rotation()) * before);
        return glm::degrees(glm::angle(rel));
    };
    // The axis stays at 1 until the test ends, so the bus keeps its throttle through both
    // measurements.
    g.engine().input().set_axis("Vertical", 1);
    g.run_for(2);
    // The window is short because an angle past half a turn could be read as a smaller one the
    // other way. With a radius of 0.5 half a turn is 1.57 of road, which takes more than 31 a
    // second to cover in 0.05 s.
    const float slow = turn_in(0.05);
    g.run_for(6);
    const float fast = turn_in(0.05);
    // At least one degree, so that the ratio below is not taken between two wheels that hardly
    // move.
    EXPECT_GT(slow, 1.0f);
    EXPECT_GT(fast, slow * 1.3f) << "slow " << slow << ", fast " << fast;
}

}  // namespace
