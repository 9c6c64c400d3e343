// The shared driving-scene fixture: it is what the generator makes from the level
// manager's slot list, every described field is filled, and the child paths the
// driving code addresses exist.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "game/level/Gamemanager.h"
#include "engine/components/Animator.h"
#include "engine/components/Camera.h"
#include "engine/systems/ChaseCamera.h"
#include "engine/components/Rigidbody.h"
#include "engine/systems/VehicleControls.h"
#include "support/GeneratorCheck.h"

using namespace velmora::game;

using namespace velmora;
using namespace velmora::test;

TEST(DrivingFixture, CommittedFilesAreWhatTheGeneratorMakes) {
    run_generator_check("tools/make_driving_fixture.py", "python3 tools/make_driving_fixture.py --content");
}

TEST(DrivingFixture, FillsEveryDescribedFieldOfTheLevelManager) {
    TestGame g;
    auto scene = driving_fixture_json();
    auto& fields = manager_fields(scene);
    const ClassDesc* d = g.engine().registry().find("Gamemanager");
    ASSERT_NE(d, nullptr);
    for (const FieldDesc& f : d->fields) EXPECT_TRUE(fields.contains(f.name)) << f.name;
    EXPECT_EQ(fields.size(), d->fields.size() + 1);  // + "type"
}

TEST(DrivingFixture, LoadsWithTheAddressedPathsAndStartState) {
    TestGame g;
    load_level(g, 2);
    for (const char* p : {"allsounds/child1", "bus/child2/child0/child10", "mode2bus/child2/child5",
                          "mode2bus/child7", "levels[11]/child0/child0", "buslvl2/child3", "loadpoint1"})
        EXPECT_NE(g.find(p), nullptr) << p;
    for (const char* p : {"bus/child2/child0/child9", "mode2bus/child2/child1", "levels[3]/child0/child0",
                          "buslvl2", "CUTSEEN3/child0", "bustationdoor2", "bus1"})
        EXPECT_FALSE(g.comp<Animator>(p).enabled()) << p;
    EXPECT_TRUE(g.comp<Camera>("drivecam/child0/child0").enabled());
    EXPECT_EQ(g.comp<Rigidbody>("mode2bus").drag(), 0.01f);
    EXPECT_EQ(g.obj("bus").tag(), "Player");
    EXPECT_EQ(g.obj("mode2bus").tag(), "Player");
    EXPECT_EQ(g.engine().vehicles().active_chase_camera(), &g.comp<ChaseCamera>("drivecam"));
    // Slot objects start off, but for the buses and the two opening cameras.
    EXPECT_FALSE(g.self_on("failpanal"));
    EXPECT_FALSE(g.self_on("pos2[3]"));
    EXPECT_TRUE(g.self_on("lvl6strtcam"));
    EXPECT_TRUE(g.self_on("lelcam1"));
    EXPECT_EQ(Gamemanager::instac.get_or_null(), &g.comp<Gamemanager>("GameManager"));
}
