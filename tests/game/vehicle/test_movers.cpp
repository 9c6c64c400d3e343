// The waypoint mover and the animator's keyframe clips.
#include <gtest/gtest.h>

#include <glm/gtx/quaternion.hpp>

#include "engine/components/Animator.h"
#include "engine/core/Euler.h"
#include "engine/systems/WaypointMover.h"
#include "support/TestGame.h"

using namespace velmora;
using velmora::test::TestGame;

namespace {

// The caller passes the whole JSON array, brackets included, since the text is spliced in as the
// value of the objects key.
std::string movers_scene(const std::string& objects) {
    return R"({"format": "velmora-scene/1", "name": "Movers", "objects": )" + objects + "}";
}

// Compares axis by axis, so a failure names the coordinate that is off; eps bounds each axis, not
// the distance.
void expect_near(const glm::vec3& got, const glm::vec3& want, float eps = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

// World yaw in degrees: 0 faces +Z, 90 faces +X.
float yaw_of(const Object& o) { return quat_to_euler(o.rotation()).y; }

// Three siblings share the name p, so paths tell them apart by index: Ways/p is the first,
// Ways/p[1] the second. The text is one bare object without array brackets; each test opens the
// array before it and appends its own objects after it. The legs run 10 m along +X, then 10 m
// along -Z.
const char* kPath = R"(
  {"name": "Ways", "children": [
     {"name": "p", "position": [0, 0, 10]}, {"name": "p", "position": [10, 0, 10]}, {"name": "p", "position": [10, 0, 0]}]})";

TEST(WaypointMover, WaitsUntilEnabledThenWalksThePathAtItsSpeedFacingTheWayAndStopsAtTheEnd) {
    TestGame g;
    g.load_text(movers_scene(std::string("[") + kPath + R"(,
      {"name": "Bus", "components": [{"type": "WaypointMover", "enabled": false, "speed": 5,
                                     "path": ["Ways/p", "Ways/p[1]", "Ways/p[2]"]}]}])"));
    auto& m = g.comp<WaypointMover>("Bus");
    g.run_until(1);
    expect_near(g.obj("Bus").position(), {0, 0, 0});
    m.enable();
    g.run_until(2);  // 5 m along the first leg, heading +Z
    expect_near(g.obj("Bus").position(), {0, 0, 5});
    EXPECT_NEAR(yaw_of(g.obj("Bus")), 0.0f, 1e-2f);
    g.run_until(4);  // past the first corner: 10 m up, 5 m across, heading +X
    expect_near(g.obj("Bus").position(), {5, 0, 10});
    EXPECT_NEAR(yaw_of(g.obj("Bus")), 90.0f, 1e-2f);
    m.disable();  // stops where it is ...
    g.run_until(10);
    expect_near(g.obj("Bus").position(), {5, 0, 10});
    m.enable();  // ... and goes on from there
    // At 5 m/s the remaining 5 m across and 10 m down take 3 s, so by 20 s the mover has long
    // arrived, and the checks below see it resting at the last point.
    g.run_until(20);
    expect_near(g.obj("Bus").position(), {10, 0, 0});
    EXPECT_TRUE(m.finished);
    // The last leg runs along -Z, and the heading is kept after arrival.
    EXPECT_NEAR(yaw_of(g.obj("Bus")), 180.0f, 1e-2f);
    EXPECT_EQ(g.trace().events_with_prefix("place ").size(), 0u);  // engine moves are not traced
}

// The null between the first two points must be skipped: the distances below only work out if the
// walk goes straight from p[0] to p[1].
TEST(WaypointMover, LoopsBackToTheFirstPointAndCopesWithLongFramesAndEmptyEntries) {
    TestGame g;
    g.load_text(movers_scene(std::string("[") + kPath + R"(,
      {"name": "Walker", "position": [0, 0, 10], "components": [{"type": "WaypointMover", "speed": 10, "loop": true,
                                     "path": ["Ways/p", null, "Ways/p[1]", "Ways/p[2]"]}]}])"));
    // It starts on p[0]. A frame of 2.5 s covers 25 m: 10 to p[1], 10 to p[2], then 5 of
    // the 14.14 m back towards p[0].
    g.run_until(2.5, 2.5);
    // The way back is a diagonal, so 5 m along it moves 5 / sqrt(2) = 3.5355 on each axis, away
    // from p[2] at (10, 0, 0).
    expect_near(g.obj("Walker").position(), {10 - 3.5355f, 0, 3.5355f});
    g.run_until(5, 2.5);  // 50 m in all: once round (34.14) and 15.86 on, past p[1] towards p[2]
    // Of the 15.86 m left after one round, 10 reach p[1] and 5.8579 go down the next leg: z = 10 -
    // 5.8579 = 4.1421.
    expect_near(g.obj("Walker").position(), {10, 0, 4.1421f}, 2e-3f);
    EXPECT_FALSE(g.comp<WaypointMover>("Walker").finished);
}

// A looping path of zero length never uses up a frame's distance, so the update must stop by
// itself; a mover that kept going round would hang this test at run_until.
TEST(WaypointMover, APathOfOnePointOnTheSpotEndsAtOnce) {
    TestGame g;
    g.load_text(movers_scene(R"([{"name": "Here", "position": [1, 0, 1]},
      {"name": "Still", "position": [1, 0, 1], "components": [{"type": "WaypointMover", "loop": true, "path": ["Here"]}]},
      {"name": "Done", "position": [1, 0, 1], "components": [{"type": "WaypointMover", "path": ["Here"]}]}])"));
    g.run_until(1);
    expect_near(g.obj("Still").position(), {1, 0, 1});
    EXPECT_TRUE(g.comp<WaypointMover>("Done").finished);
}

// The middle key carries no rotation, which lets the test tell position blending from rotation
// blending.
TEST(AnimatorClip, PlaysKeysWhileEnabledRestartsWhenEnabledAgainAndHoldsTheLastKey) {
    TestGame g;
    g.load_text(movers_scene(R"([{"name": "Door", "children": [{"name": "leaf", "components": [{"type": "Animator",
        "clip": "open", "enabled": false, "parameters": {"open": false}, "keys": [
          {"time": 0, "position": [0, 0, 0], "rotation": [0, 0, 0]},
          {"time": 2, "position": [2, 0, 0]},
          {"time": 4, "position": [2, 0, 0], "rotation": [0, 90, 0]}]}]}]}])"));
    auto& a = g.comp<Animator>("Door/leaf");
    Object& leaf = g.obj("Door/leaf");
    // Moving the parent makes local and world positions differ, which shows that the clip's keys
    // are relative to the parent.
    g.obj("Door").set_position({0, 0, 5});
    a.enable();
    g.run_until(1);
    expect_near(leaf.local_position(), {1, 0, 0});
    expect_near(leaf.position(), {1, 0, 5});
    g.run_until(3);  // rotation blends between the keys that carry it: 0 at 0 s, 90 at 4 s
    // Three quarters of the way from 0 to 90 degrees is 67.5. The dot product of two unit
    // quaternions nears 1 when the rotations agree.
    EXPECT_TRUE(glm::dot(leaf.local_rotation(), euler_to_quat({0, 67.5f, 0})) > 0.9999f);
    g.run_until(9);
    expect_near(leaf.local_position(), {2, 0, 0});
    EXPECT_NEAR(quat_to_euler(leaf.local_rotation()).y, 90.0f, 1e-2f);
    a.disable();
    g.run_until(10);
    a.enable();  // starts over from its first key
    // No frame has run since enable(), so the first key's pose is applied by the call itself.
    expect_near(leaf.local_position(), {0, 0, 0});
    a.set_bool("open", true);
    // Repeating a value already set adds no trace line, hence the count of 1 below.
    a.set_bool("open", true);
    EXPECT_TRUE(a.get_bool("open"));
    EXPECT_FALSE(a.get_bool("never set"));
    EXPECT_EQ(g.count("param Door/leaf open true"), 1);
}

TEST(AnimatorClip, ALoopingClipWrapsAround) {
    TestGame g;
    g.load_text(movers_scene(R"([{"name": "Sign", "components": [{"type": "Animator", "loop": true, "keys": [
          {"time": 0, "position": [0, 0, 0]}, {"time": 1, "position": [0, 1, 0]}]}]}])"));
    // With a 1 s clip, 2.25 s is two full rounds and a quarter, which gives y = 0.25.
    g.run_until(2.25, 0.25);
    expect_near(g.obj("Sign").position(), {0, 0.25f, 0});
}

}  // namespace
