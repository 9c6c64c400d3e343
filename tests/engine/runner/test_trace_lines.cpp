// The trace lines of what game code sets on bodies, sounds, cameras, materials, the sky,
// animators and the vehicle controller: each change once, in the runner's shape, and
// setting the same value again prints nothing.
#include <gtest/gtest.h>

#include <functional>

#include "engine/components/Animator.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Camera.h"
#include "engine/core/Euler.h"
#include "engine/components/MeshRenderer.h"
#include "engine/components/Rigidbody.h"
#include "support/TestGame.h"
#include "engine/components/Rendering.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Scene.h"
#include "engine/systems/VehicleControls.h"

using namespace velmora;
using velmora::test::TestGame;

namespace {

// One object for each kind of component that the cases change. The bus sits below Buses, so its
// lines must carry the whole path, and it starts with drag 0.01, a value that a later case sets
// back. The horn has playOnAwake false, so its play line comes from the case that calls play().
const char* kScene = R"({"format": "velmora-scene/1", "name": "Yard",
  "assets": {"materials": {"road": {"color": [1, 1, 1, 1]}, "nightsky": {"sky": {"top": [0, 0, 0.1], "horizon": [0.1, 0.1, 0.2]}}},
             "textures": {"wet": {"checker": [[0, 0, 0], [1, 1, 1]], "size": 8}},
             "clips": {"horn": {"tone": 440}, "bell": {"tone": 880}}},
  "objects": [
    {"name": "Buses", "children": [{"name": "bus", "components": [{"type": "Rigidbody", "mass": 12000, "drag": 0.01},
                                                              {"type": "Animator", "parameters": {"open": false}}]}]},
    {"name": "Radio", "components": [{"type": "AudioSource", "clip": "horn", "playOnAwake": false}]},
    {"name": "mcamera", "components": [{"type": "Camera"}]},
    {"name": "Road", "components": [{"type": "MeshRenderer", "material": "road"}]},
    {"name": "drivecam", "components": [{"type": "ChaseCamera", "target": "Buses/bus"}]},
    {"name": "Driver", "components": [{"type": "VehicleController", "camera": "drivecam"}]}]})";

// Table-driven: each case pairs a setter call with the exact line it must leave. The material
// cases show two names: the scene's shared material is traced as road, the one reached through the
// renderer as road@Road.
TEST(TraceLines, EachSetterPrintsItsChangeOnceInTheRunnersShape) {
    TestGame g;
    g.load_text(kScene);
    Scene& scene = *g.engine().scenes().current();
    struct Case {
        const char* line;
        // The lambdas capture g and scene by reference, which holds because they run inside this
        // test while both are alive.
        std::function<void()> set;
    } cases[] = {
        {"drag Buses/bus 5", [&] { g.comp<Rigidbody>("Buses/bus").set_drag(5); }},
        {"drag Buses/bus 0.01", [&] { g.comp<Rigidbody>("Buses/bus").set_drag(0.01f); }},
        {"disable Buses/bus Animator", [&] { g.comp<Animator>("Buses/bus").disable(); }},
        {"param Buses/bus open true", [&] { g.comp<Animator>("Buses/bus").set_bool("open", true); }},
        {"place Buses/bus 1.000 0.000 -2.500 0.000 90.000 0.000",
         [&] { g.obj("Buses/bus").place({1, 0, -2.5f}, euler_to_quat({0, 90, 0})); }},
        {"volume Radio 0.3", [&] { g.comp<AudioSource>("Radio").set_volume(0.3f); }},
        {"play Radio horn", [&] { g.comp<AudioSource>("Radio").play(); }},
        {"play Radio bell", [&] { g.comp<AudioSource>("Radio").play_one_shot(scene.clips.at("bell")); }},
        {"far mcamera 170", [&] { g.comp<Camera>("mcamera").set_far_clip(170); }},
        {"disable mcamera Camera", [&] { g.comp<Camera>("mcamera").disable(); }},
        {"skybox nightsky", [&] { g.engine().rendering().set_skybox(scene.materials.at("nightsky")); }},
        {"texture road wet", [&] { scene.materials.at("road")->set_main_texture(scene.textures.at("wet")); }},
        {"offset road@Road _MainTex 0.250 0.000",
         [&] { g.comp<MeshRenderer>("Road").material().set_texture_offset("_MainTex", {0.25f, 0}); }},
        {"scheme 0", [&] { g.engine().vehicles().select_scheme(0); }},
        {"chasecam 11 2", [&] { g.engine().vehicles().set_chase_camera(11, 2); }},
    };
    // All cases share one game and run in table order, so state carries over. Drag 0.01 counts as
    // a change only because the case before it set 5, and the open parameter is set on an Animator
    // that is already disabled.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Drops the lines of loading and of earlier cases, so the size check below counts this
        // case alone.
        g.trace().clear();
        c.set();
        // The same value again is no change; a play is a new sound each time.
        if (!std::string(c.line).starts_with("play ")) c.set();
        // An assert rather than an expect, because the next line reads element 0 and must not run
        // on an empty trace.
        ASSERT_EQ(g.trace().lines().size(), 1u);
        // No frame is ever run here, so the time in front of each line stays 0.000.
        EXPECT_EQ(g.trace().lines()[0], std::string("0.000 ") + c.line);
    }
}

}  // namespace
