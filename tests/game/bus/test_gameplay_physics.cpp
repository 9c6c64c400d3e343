// The bus meets its zones through the physics world, as in a played level: a bus rolling
// into a zone's box starts that zone's row once, rolling into a repeating zone again
// starts it again, and rolling into a "fail" block loses the level once per block.
#include <gtest/gtest.h>

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "game/bus/BusFixture.h"
#include "game/bus/Gameplay.h"
#include "engine/components/BoxCollider.h"
#include "engine/components/MeshCollider.h"
#include "engine/components/Rigidbody.h"
#include "support/TestGame.h"

using namespace velmora::game;

using namespace velmora;
using velmora::test::TestGame;

namespace {

// Puts `bus` on the ground 14 m before the object at `target` (its front 8.5 m short of
// it), facing +Z and rolling at 10 m/s: it reaches the target within a second and slides
// to rest a few metres on.
void roll_into(TestGame& g, const std::string& bus, const std::string& target) {
    glm::vec3 at = g.obj(target).position();
    g.obj(bus).place({at.x, 0.0f, at.z - 14.0f}, glm::quat(1, 0, 0, 0));
    g.comp<Rigidbody>(bus).velocity = {0.0f, 0.0f, 10.0f};
}

TEST(PhysicalZones, ABusRollingIntoAZoneStartsItsRowOnce) {
    struct Case {
        int level;
        const char* zone;
        const char* bus;
        const char* sequence;  // nullptr: the row starts none
        const char* shown;     // an object the row switches on
    };
    const Case cases[] = {
        {1, "lookingwow", "bus", "lookingwowcall", "lvl2cam3"},
        {7, "lvl8cutseen", "mode2bus", "lvl8cutseencall", "lvl8anicam"},
        {2, "finish", "bus", "finishcall", nullptr},
        {2, "chkpoint", "bus", nullptr, "Zones/chkpoint/child1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        TestGame g;
        test::drive_level(g, c.level);
        const std::string zone = std::string("Zones/") + c.zone;
        roll_into(g, c.bus, zone);
        g.run_for(0.5);
        EXPECT_TRUE(g.comp<BoxCollider>(zone).enabled()) << "not there yet";
        g.run_for(2.5);  // in the zone, and at rest in it or just past it
        EXPECT_FALSE(g.comp<BoxCollider>(zone).enabled());
        EXPECT_EQ(g.count("disable " + zone + " BoxCollider"), 1);
        if (c.sequence) {
            EXPECT_EQ(g.comp<Gameplay>(c.bus).running(c.sequence), 1);
        }
        if (c.shown) {
            EXPECT_TRUE(g.on(c.shown));
        }
        EXPECT_TRUE(g.trace().events_with_prefix("fault").empty());
    }
}

TEST(PhysicalZones, EveryPassIntoARepeatingZoneStartsAnotherRun) {
    TestGame g;
    test::drive_level(g, 2);
    roll_into(g, "bus", "Zones/arrivelsound");
    g.run_for(2);  // in at about 0.75 s, and at rest inside
    EXPECT_EQ(g.comp<Gameplay>("bus").running("arrivelsoundcall"), 1);
    const double first = g.when("on arivalsound");
    // Lying still in the zone makes no new entry; backing out and rolling in again does.
    roll_into(g, "bus", "Zones/arrivelsound");
    g.run_for(1);
    EXPECT_EQ(g.comp<Gameplay>("bus").running("arrivelsoundcall"), 2);
    g.run_for(8);
    EXPECT_DOUBLE_EQ(g.when("off arivalsound"), first + 4) << "the first run's end silences it";
    EXPECT_EQ(g.comp<Gameplay>("bus").running("arrivelsoundcall"), 0);
}

TEST(PhysicalZones, RollingIntoAFailBlockLosesTheLevelOncePerBlock) {
    TestGame g;
    test::drive_level(g, 2);
    roll_into(g, "bus", "fail");
    g.run_for(1.5);
    EXPECT_EQ(g.comp<Gameplay>("bus").running("failcall"), 1);
    EXPECT_FALSE(g.comp<MeshCollider>("fail").enabled());
    EXPECT_EQ(g.comp<Rigidbody>("bus").drag(), 10.0f);
    // The crash drag stops the bus; a second block met while the failure runs starts a
    // second run.
    g.comp<Rigidbody>("bus").set_drag(0.01f);
    roll_into(g, "bus", "fail[1]");
    g.run_for(1.5);
    EXPECT_EQ(g.comp<Gameplay>("bus").running("failcall"), 2);
    g.run_for(6);
    EXPECT_EQ(g.count("disable fail MeshCollider"), 1);
    EXPECT_EQ(g.count("ad interstitial"), 2);
    EXPECT_TRUE(g.on("failpanal"));
    EXPECT_TRUE(g.trace().events_with_prefix("fault").empty());
}

}  // namespace
