// What the driving HUD reads from a scene: the level's number, the first objective not yet
// reached with its distance and bearing, the passengers aboard, and whether it shows.
#include <gtest/gtest.h>

#include "engine/components/BoxCollider.h"
#include "engine/components/Rigidbody.h"

#include <string>
#include "engine/systems/HudState.h"
#include "support/TestGame.h"

using namespace velmora;
using velmora::test::TestGame;

namespace {

// "pick" gives no order while "drop" and "finish" have 1 and 2. The drop-off lies nearer to the
// bus than the pick-up, so choosing by distance would give the wrong objective.
const char* kScene = R"({"format": "velmora-scene/1", "name": "Hud", "objects": [
  {"name": "Road", "position": [0, -0.25, 0], "components": [{"type": "BoxCollider", "size": [40, 0.5, 600]}]},
  {"name": "Leveltext", "tag": "LevelNumber", "active": false, "components": [{"type": "Text", "text": "4"}]},
  {"name": "hud"},
  {"name": "Bus", "position": [0, 1.6, 0], "components": [
    {"type": "Rigidbody", "mass": 12000}, {"type": "BoxCollider", "size": [2.5, 2.5, 12]},
    {"type": "VehicleController", "controls": "hud"}], "children": [
    {"name": "FL", "position": [1.1, -0.9, 4], "components": [{"type": "WheelCollider", "radius": 0.5, "suspension": 0.3}]},
    {"name": "FR", "position": [-1.1, -0.9, 4], "components": [{"type": "WheelCollider", "radius": 0.5, "suspension": 0.3}]},
    {"name": "BL", "position": [1.1, -0.9, -4], "components": [{"type": "WheelCollider", "radius": 0.5, "suspension": 0.3}]},
    {"name": "BR", "position": [-1.1, -0.9, -4], "components": [{"type": "WheelCollider", "radius": 0.5, "suspension": 0.3}]}]},
  {"name": "pick", "position": [-30, 0, 100], "components": [
    {"type": "BoxCollider", "trigger": true, "size": [4, 4, 4]},
    {"type": "Objective", "text": "Drive to the bus stop", "nearText": "Pick up the passengers", "passengers": 3}]},
  {"name": "drop", "position": [0, 0, 30], "components": [
    {"type": "BoxCollider", "trigger": true, "size": [4, 4, 4]},
    {"type": "Objective", "text": "Drive to the bus stop", "nearText": "Drop the passengers", "passengers": -1, "order": 1}]},
  {"name": "finish", "position": [0, 0, 300], "components": [
    {"type": "BoxCollider", "trigger": true, "size": [20, 4, 4]},
    {"type": "Objective", "text": "Drive to the finish", "order": 2}]}
]})";

}  // namespace

TEST(HudState, TheFirstObjectiveNotReachedItsDistanceBearingAndThePassengers) {
    TestGame g;
    g.load_text(kScene);
    g.run_for(0.1);
    HudState h = HudState::read(g.engine());
    EXPECT_TRUE(h.shown);
    EXPECT_EQ(h.level, "4") << "from the hidden text tagged LevelNumber";
    EXPECT_EQ(h.objective, "Drive to the bus stop") << "the pick-up first, though the drop-off is nearer";
    // From the bus near (0, 1.6, 0) to (-30, 0, 100) is the root of 900 + 2.56 + 10000, about
    // 104.4. The tolerance leaves room for the bus settling on its springs.
    EXPECT_NEAR(h.distance_m, 104.4f, 0.5f);
    // 30 m aside over 100 m ahead is about 16.7 degrees.
    EXPECT_GT(h.bearing_deg, 10.0f) << "ahead and to the right (+X is the bus's left)";
    EXPECT_EQ(h.passengers, 0);

    // This puts the bus about 20 m from the pick-up, close enough for nearText to replace text.
    g.obj("Bus").set_position({-28, 1.6f, 80});
    g.run_for(0.1);
    EXPECT_EQ(HudState::read(g.engine()).objective, "Pick up the passengers") << "near the stop";

    g.comp<BoxCollider>("pick").disable();  // the zone was used
    // No engine step lies between the disabling and this read: the state follows from the scene as
    // it is at the call.
    h = HudState::read(g.engine());
    EXPECT_EQ(h.passengers, 3);
    EXPECT_EQ(h.objective, "Drive to the bus stop");
    // The drop-off at (0, 0, 30) minus the bus at (-28, 1.6, 80) gives this vector, about 57.3 m
    // long.
    EXPECT_NEAR(h.distance_m, glm::length(glm::vec3(28, -1.6f, -50)), 0.5f);

    g.comp<BoxCollider>("drop").disable();
    h = HudState::read(g.engine());
    // A count of -1 empties the bus; plain adding would leave 3 - 1 = 2 aboard.
    EXPECT_EQ(h.passengers, 0) << "everyone got off";
    EXPECT_EQ(h.objective, "Drive to the finish");

    g.obj("hud").off();
    EXPECT_FALSE(HudState::read(g.engine()).shown) << "hidden with the driving controls";
}

// The level's result: seconds driven count only while the player may drive; a knock of
// the bus's body into something solid counts; stars for finishing, par time, no knocks.
TEST(HudState, TheLevelsResultCountsDrivingTimeAndKnocks) {
    TestGame g;
    g.load_text(kScene);
    g.run_for(2);
    g.obj("hud").off();
    g.run_for(3);
    HudState h = HudState::read(g.engine());
    // Five seconds have run, but only the two before the controls went off count.
    EXPECT_NEAR(h.seconds, 2.0, 0.05);
    EXPECT_EQ(h.hits, 0);
    // 120 + 2 * 40 = 200; the finish has no passengers and adds nothing.
    EXPECT_DOUBLE_EQ(h.par_seconds, 200) << "120 s and 40 s for each of the two stops";
    EXPECT_EQ(h.stars(), 3);
    g.obj("hud").on();
    // A wall across the road ahead, and the bus thrown at it.
    g.load_text(std::string(kScene).insert(std::string(kScene).find("{\"name\": \"hud\"}"),
        R"({"name": "Wall", "position": [0, 1.5, 12], "components": [{"type": "BoxCollider", "size": [10, 3, 1]}]},)"));
    // The bus's front is 6 m ahead of its centre and the wall begins at z 11.5, so the 5.5 m gap
    // closes in about 0.7 s at 8 m/s, well within the two seconds run.
    g.comp<Rigidbody>("Bus").velocity = {0, 0, 8};
    g.run_for(2);
    h = HudState::read(g.engine());
    EXPECT_GE(h.hits, 1);
    EXPECT_NEAR(h.seconds, 2.0, 0.05) << "a new scene starts the count again";
    // The knock costs one star; the time is still far below par.
    EXPECT_EQ(h.stars(), 2);
}
