// The scenery scripts: scrolling textures, turning objects, the rotation lock, lightning
// with thunder, timed sounds and the scatter root.
#include <gtest/gtest.h>

#include <cstdlib>
#include <glm/gtx/quaternion.hpp>

#include "engine/components/AudioSource.h"
#include "engine/core/Euler.h"
#include "engine/components/MeshRenderer.h"
#include "engine/core/Random.h"
#include "support/TestGame.h"
#include "game/vehicle/Lightning.h"
#include "game/vehicle/ScatterRoot.h"
#include "game/vehicle/ScrollTextures.h"
#include "game/vehicle/SoundPlayTime.h"

using namespace velmora::game;

using namespace velmora;
using velmora::test::TestGame;

namespace {

// Both arguments are pasted into the scene text unchanged, so objects must be a complete JSON
// array and assets a complete JSON object. Without assets the scene gets an empty object.
std::string scene(const std::string& objects, const std::string& assets = "{}") {
    return R"({"format": "velmora-scene/1", "name": "Scenery", "assets": )" + assets + R"(, "objects": )" + objects + "}";
}

// Times of every trace line whose event is exactly `event`.
std::vector<double> times_of(TestGame& g, const std::string& event) {
    // A trace line is a time, a space and the event. The text after the first space has to match
    // whole, so "on Storm/flash" does not pick up a longer event that begins the same way. strtod
    // stops at the space and so yields the time.
    std::vector<double> out;
    for (const auto& line : g.trace().lines())
        if (line.substr(line.find(' ') + 1) == event) out.push_back(std::strtod(line.c_str(), nullptr));
    return out;
}

// A quaternion and its negative describe the same rotation, hence the absolute value of the dot
// product. That value is the cosine of half the angle between the two, so eps is not an angle:
// 1e-4 accepts about 1.6 degrees of difference, 1e-2 about 16 degrees.
bool same_rotation(const glm::quat& a, const glm::quat& b, float eps = 1e-4f) {
    return std::abs(glm::dot(glm::normalize(a), glm::normalize(b))) > 1.0f - eps;
}

const char* kRoadMaterials = R"({"materials": {"road": {"color": [1, 1, 1, 1]}}})";

TEST(ScrollScripts, ScrollUVDefaultsMoveHalfAUnitPerSecondOnTheRenderersOwnMaterial) {
    TestGame g;
    // Both renderers name the same material, so an offset written to the shared one would show up
    // on Road as well.
    g.load_text(scene(R"([
        {"name": "River", "components": [{"type": "MeshRenderer", "material": "road"}, {"type": "ScrollUV"}]},
        {"name": "Road", "components": [{"type": "MeshRenderer", "material": "road"}]}])",
                      kRoadMaterials));
    g.run_until(2);
    glm::vec2 off = g.comp<MeshRenderer>("River").material().texture_offset("_MainTex");
    EXPECT_NEAR(off.x, 1.0f, 1e-4f);
    EXPECT_NEAR(off.y, 1.0f, 1e-4f);
    // The other renderer of the same material does not move, nor does the shared material.
    EXPECT_EQ(g.comp<MeshRenderer>("Road").material().texture_offset("_MainTex"), glm::vec2(0.0f));
    EXPECT_EQ(g.comp<MeshRenderer>("River").shared_material()->texture_offset("_MainTex"), glm::vec2(0.0f));
    EXPECT_GE(g.when("offset road@River _MainTex 1.000 1.000"), 0.0);
}

// ScrollMaterial reads the absolute time, ScrollTextures integrates the frame time at a
// tenth of the speed and keeps its offset while its object is off.
TEST(ScrollScripts, AbsoluteTimeAgainstIntegratedOffsetAcrossDeactivation) {
    TestGame g;
    g.load_text(scene(R"([
        {"name": "Abs", "components": [{"type": "MeshRenderer", "material": "road"}, {"type": "ScrollMaterial", "scrollSpeed": 1}]},
        {"name": "Int", "components": [{"type": "MeshRenderer", "material": "road"}, {"type": "ScrollTextures", "scrollSpeed": 1}]}])",
                      kRoadMaterials));
    auto abs_x = [&] { return g.comp<MeshRenderer>("Abs").material().texture_offset("_MainTex").x; };
    auto int_x = [&] { return g.comp<MeshRenderer>("Int").material().texture_offset("_MainTex").x; };
    g.run_until(2);
    EXPECT_NEAR(abs_x(), 2.0f, 1e-4f);
    EXPECT_NEAR(int_x(), 0.2f, 1e-4f);  // ten times slower
    // The objects are off from 2 s to 5 s and run again until 6 s, which gives three active
    // seconds out of six. Integration gives 3 * 0.1 = 0.3, and would give 0.6 if the pause
    // counted. Absolute time gives 6 regardless of the pause.
    g.obj("Abs").off();
    g.obj("Int").off();
    g.run_until(5);
    g.obj("Abs").on();
    g.obj("Int").on();
    g.run_until(6);
    EXPECT_NEAR(abs_x(), 6.0f, 1e-3f);  // jumped to the current time
    EXPECT_NEAR(int_x(), 0.3f, 1e-4f);  // went on from where it stopped
    EXPECT_NEAR(g.comp<ScrollTextures>("Int").offset, 0.3f, 1e-4f);
    EXPECT_EQ(g.comp<MeshRenderer>("Abs").material().texture_offset("_MainTex").y, 0.0f);
}

TEST(ScrollScripts, AScrollerWithoutRendererFaultsAndTheGameGoesOn) {
    TestGame g;
    g.load_text(scene(R"([{"name": "Bare", "components": [{"type": "ScrollUV"}]}])"));
    g.run_until(0.1);
    // This check has to stand beside the next one: with no faults at all, the comparison below
    // would pass as 0 == 0. Together they say that faults occurred and that their number equals
    // that of the errors with this message.
    EXPECT_GT(g.engine().fault_count(), 0);
    EXPECT_EQ(g.errors_with("fault ScrollUV Bare: object \"Bare\" carries no MeshRenderer"), g.engine().fault_count());
    EXPECT_NEAR(g.now(), 0.1, 1e-9);
}

TEST(RotationScripts, ObjectRotationMakesThreeSuccessiveLocalTurnsNotOneAboutTheDiagonal) {
    TestGame g;
    g.load_text(scene(R"([
        {"name": "Mill", "rotation": [0, 30, 0], "components": [{"type": "ObjectRotation", "speed": 90, "x": true, "y": true, "z": true}]},
        {"name": "Fan", "components": [{"type": "ObjectRotation", "speed": 90, "y": true}]}])"));
    // A quarter second is exact in binary, so one second divides into exactly four frames of 22.5
    // degrees per axis. The coarse step also makes the order of the three turns matter visibly, as
    // they would nearly commute at small angles.
    const double step = 0.25;
    g.run_until(1.0, step);
    // The expected value repeats the script's work frame by frame. Multiplying on the right turns
    // about the object's current local axes, in the order X, Y, Z. Another order, or one large
    // turn per axis, ends in a different rotation.
    glm::quat expected = euler_to_quat({0, 30, 0});
    const float turn = glm::radians(90.0f * float(step));
    for (int frame = 0; frame < 4; ++frame)
        expected = expected * glm::angleAxis(turn, glm::vec3(1, 0, 0)) * glm::angleAxis(turn, glm::vec3(0, 1, 0)) *
                   glm::angleAxis(turn, glm::vec3(0, 0, 1));
    EXPECT_TRUE(same_rotation(g.obj("Mill").rotation(), expected));
    glm::quat diagonal = euler_to_quat({0, 30, 0}) * glm::angleAxis(glm::radians(90.0f), glm::normalize(glm::vec3(1, 1, 1)));
    // A larger eps makes this negative check stricter: the result must differ from the diagonal
    // turn by more than about 16 degrees.
    EXPECT_FALSE(same_rotation(g.obj("Mill").rotation(), diagonal, 1e-2f));
    // One axis only: a quarter turn about local Y in one second.
    EXPECT_TRUE(same_rotation(g.obj("Fan").rotation(), euler_to_quat({0, 90, 0})));
}

TEST(RotationScripts, RotateballoonTurnsAboutItsOwnVerticalAxis) {
    TestGame g;
    g.load_text(scene(R"([{"name": "Balloon", "rotation": [0, 0, 90], "components": [{"type": "Rotateballoon", "speed": 45}]}])"));
    g.run_until(2);
    // The balloon lies tipped by 90 degrees about Z, so its own Y axis is not the world's. The 45
    // * 2 = 90 degree turn is multiplied on the right for a local turn; on the left it would be
    // about world Y.
    glm::quat expected = euler_to_quat({0, 0, 90}) * glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    EXPECT_TRUE(same_rotation(g.obj("Balloon").rotation(), expected));
}

TEST(RotationScripts, LockRotationHoldsItsWorldRotationUnderATurningParent) {
    TestGame g;
    g.load_text(scene(R"([{"name": "Balloon", "components": [{"type": "Rotateballoon", "speed": 90}], "children": [
        {"name": "Sign", "position": [2, 0, 0], "rotation": [0, 10, 0], "components": [{"type": "LockRotation"}]}]}])"));
    // Taken before the first frame, while the parent is still unturned. Simply following the
    // parent would take the sign from 10 to 100 degrees about Y.
    const glm::quat start = g.obj("Balloon/Sign").rotation();
    g.run_until(1);
    EXPECT_TRUE(same_rotation(g.obj("Balloon").rotation(), euler_to_quat({0, 90, 0})));
    EXPECT_TRUE(same_rotation(g.obj("Balloon/Sign").rotation(), start));
    // It still rides along with its parent: a quarter turn takes it from +X to -Z.
    glm::vec3 p = g.obj("Balloon/Sign").position();
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    EXPECT_NEAR(p.z, -2.0f, 1e-3f);
    // Holding the rotation must not leave place events for the sign in the trace.
    EXPECT_EQ(g.count("place Balloon/Sign"), 0);
}

const char* kStormClips = R"({"clips": {"clap1": {"tone": 90}, "clap2": {"tone": 60}}})";

TEST(LightningScript, StepTimesFollowTheSeededGenerator) {
    TestGame::Config cfg;
    // The seed must equal that of the generator the test builds below, since the expected times
    // come from replaying the same sequence.
    cfg.seed = 7;
    TestGame g(cfg);
    g.load_text(scene(R"([{"name": "Storm", "components": [
        {"type": "AudioSource", "playOnAwake": false},
        {"type": "Lightning", "lightning": "Storm/flash", "Thunder": ["clap1", "clap2"]}],
        "children": [{"name": "flash", "active": false}]}])",
                      kStormClips));
    g.run_until(120);

    // The same draws, in the order the steps make them.
    Random r(7);
    // Same order as the Thunder list in the scene, because the drawn index selects from both.
    const char* clips[] = {"clap1", "clap2"};
    std::vector<double> on, play, off;
    std::vector<std::string> played;
    // One cycle draws the dark wait, the wait until thunder, the clip index and the wait until the
    // flash goes out. All come from one sequence, so an added, dropped or swapped draw shifts
    // everything after it.
    double t = r.range_float(5, 30);
    while (t <= 120) {
        on.push_back(t);
        t += r.range_float(0.25f, 2.0f);
        // The run may end inside a cycle. With a flash at 119 and a wait of 1.5 the thunder would
        // fall at 120.5, so the flash stays listed while its thunder and switch-off do not.
        if (t > 120) break;
        played.push_back(clips[r.range_int(0, 1)]);
        play.push_back(t);
        t += r.range_float(0.05f, 0.1f);
        if (t > 120) break;
        off.push_back(t);
        t += r.range_float(5, 30);
    }
    // Holds for any seed: a cycle lasts at most 30 + 2 + 0.1 = 32.1 s, so the first three flashes
    // come no later than 30, 62.1 and 94.2 s.
    ASSERT_GE(on.size(), 3u);
    // A failed ASSERT leaves just this lambda, which keeps the indexing in bounds while the test
    // carries on. The tolerance is far below a frame of 1/60 s, so steps rounded to frame times
    // would not pass.
    auto near_all = [](const std::vector<double>& got, const std::vector<double>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], want[k], 0.0011) << "entry " << k;
    };
    near_all(times_of(g, "on Storm/flash"), on);
    near_all(times_of(g, "off Storm/flash"), off);
    std::vector<double> got_play;
    std::vector<std::string> got_clip;
    for (const auto& line : g.trace().lines())
        if (auto p = line.find(" play Storm "); p != std::string::npos) {
            got_play.push_back(std::strtod(line.c_str(), nullptr));
            // The searched text is 12 characters long with both of its spaces, so the clip name
            // starts right behind it.
            got_clip.push_back(line.substr(p + 12));
        }
    near_all(got_play, play);
    EXPECT_EQ(got_clip, played);
}

TEST(LightningScript, WithoutThunderItFlashesWithoutFaultAndRestartsWhenEnabledAgain) {
    TestGame g;
    // Equal minimum and maximum fix these waits whatever is drawn, which puts the first flash at
    // exactly 1 s.
    g.load_text(scene(R"([{"name": "Storm", "components": [
        {"type": "Lightning", "lightning": "Storm/flash", "offMin": 1, "offMax": 1, "onMin": 0.1, "onMax": 0.1}],
        "children": [{"name": "flash", "active": false}]}])"));
    g.run_until(10);
    EXPECT_EQ(g.engine().fault_count(), 0);
    EXPECT_GE(g.count("on Storm/flash"), 3);
    EXPECT_EQ(g.trace().events_with_prefix("play ").size(), 0u);
    EXPECT_NEAR(g.when("on Storm/flash"), 1.0, 1e-9);
    // Off and on again: a new run starts at step 1, the old one is gone.
    g.obj("Storm").off();
    // Counted after switching off, so a run that survived would raise the number during the next
    // ten seconds.
    const int flashes = g.count("on Storm/flash");
    g.run_until(20);
    EXPECT_EQ(g.count("on Storm/flash"), flashes);
    g.obj("Storm/flash").off();  // it may have been caught mid-flash
    g.obj("Storm").on();
    g.run_until(20.5);
    // Half a second into the new one-second wait there is a single run and no new flash. A
    // leftover run beside the new one would make this 2.
    EXPECT_EQ(g.obj("Storm").find<Lightning>()->running("lighter"), 1);
    EXPECT_EQ(g.count("on Storm/flash"), flashes);
    // Just past 20 + 1 s, the moment the restarted wait ends.
    g.run_until(21.001);
    EXPECT_EQ(g.count("on Storm/flash"), flashes + 1);
}

// The three ways SoundPlayTime plays.
TEST(SoundPlayTimeScript, PlaysAtStartOnceLaterOrRepeatedly) {
    TestGame g;
    // The audio sources do not play on awake themselves, so the plays in the trace come from the
    // scripts.
    g.load_text(scene(R"([
        {"name": "Awake", "components": [{"type": "AudioSource", "playOnAwake": false},
            {"type": "SoundPlayTime", "playOnAwake": true, "waitTime": 0, "sound01": "bell"}]},
        {"name": "Later", "components": [{"type": "AudioSource", "playOnAwake": false},
            {"type": "SoundPlayTime", "waitTime": 1.5, "sound01": "bell"}]},
        {"name": "Loop", "components": [{"type": "AudioSource", "playOnAwake": false},
            {"type": "SoundPlayTime", "loopCheck": true, "waitTime": 1, "loopWaitTime": 0.5, "sound01": "bell"}]}])",
                      R"({"clips": {"bell": {"tone": 880}}})"));
    g.run_until(3.2);
    const double frame = 1.0 / 60.0;

    // Play-on-awake without loop: once at the start, then the script is gone.
    EXPECT_EQ(times_of(g, "play Awake bell"), std::vector<double>{0.0});
    EXPECT_EQ(g.obj("Awake").find<SoundPlayTime>(), nullptr);
    // The scene set this to false, so the script has switched it on. The delayed object below
    // keeps its false.
    EXPECT_TRUE(g.comp<AudioSource>("Awake").play_on_awake);

    // Delayed: once, at the first frame that reaches the wait time.
    auto later = times_of(g, "play Later bell");
    ASSERT_EQ(later.size(), 1u);
    EXPECT_NEAR(later[0], 1.5, frame + 1e-3);
    EXPECT_EQ(g.obj("Later").find<SoundPlayTime>(), nullptr);
    EXPECT_FALSE(g.comp<AudioSource>("Later").play_on_awake);

    // Looping: from the wait time on, every loop wait.
    auto loop = times_of(g, "play Loop bell");
    // Plays are due near 1.0, 1.5, 2.0, 2.5 and 3.0 s. Asking for four leaves room for frame
    // lateness, and the assertion also protects the indexing that follows.
    ASSERT_GE(loop.size(), 4u);
    EXPECT_NEAR(loop[0], 1.0, frame + 1e-3);
    for (std::size_t k = 1; k < loop.size(); ++k) EXPECT_NEAR(loop[k] - loop[k - 1], 0.5, frame + 1e-3);
    EXPECT_NE(g.obj("Loop").find<SoundPlayTime>(), nullptr);
}

TEST(SoundPlayTimeScript, FlagHoldsTimedPlaybackAndZeroLoopWaitPlaysEveryFrame) {
    TestGame g;
    g.load_text(scene(R"([
        {"name": "Held", "components": [{"type": "AudioSource", "playOnAwake": false},
            {"type": "SoundPlayTime", "waitTime": 0.1, "flag": true, "sound01": "bell"}]},
        {"name": "Busy", "components": [{"type": "AudioSource", "playOnAwake": false},
            {"type": "SoundPlayTime", "loopCheck": true, "waitTime": 0.5, "sound01": "bell"}]}])",
                      R"({"clips": {"bell": {"tone": 880}}})"));
    // With frames of 0.1 s the held object passes its wait time early in the run, so its silence
    // is due to the flag.
    g.run_until(1.0, 0.1);
    EXPECT_EQ(g.count("play Held bell"), 0);
    EXPECT_EQ(g.count("play Busy bell"), 6);  // 0.5, 0.6, ..., 1.0
}

TEST(ScatterRootScript, DropsItsPlacementRecordsAtStart) {
    TestGame g;
    // Loaded inactive, so that the records can still be read before the script starts.
    g.load_text(scene(R"([{"name": "Trees", "active": false, "components": [{"type": "ScatterRoot", "scatteredObjects": [
        {"prefab": "tree", "position": [1, 0, 2], "rotation": [0, 45, 0], "scale": [1, 2, 1]},
        {"prefab": "bush", "position": [3, 0, 4]}]}]}])"));
    auto& root = g.comp<ScatterRoot>("Trees");
    ASSERT_EQ(root.scatteredObjects.size(), 2u);
    EXPECT_EQ(root.scatteredObjects[1].prefab, "bush");
    EXPECT_EQ(root.scatteredObjects[0].scale, glm::vec3(1, 2, 1));
    // No frame runs before the next check: the records must be gone by the time this call returns.
    // The reference taken earlier is read again, so the component itself has to survive its start.
    g.obj("Trees").on();
    EXPECT_TRUE(root.scatteredObjects.empty());
}

}  // namespace
