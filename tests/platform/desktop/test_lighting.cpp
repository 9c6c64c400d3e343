// The lit world end to end: captures of small scenes with a glTF bus, read back and
// compared region against region (no golden images).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/desktop/Png.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

class Lighting : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("velmora-light-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the scene and writes the world (no interface) at each time to dir/NAME-k.png.
    void shoot(const std::string& scene, const std::vector<double>& times, const std::string& extra = "") {
        std::string cmd = std::string("'") + VELMORA_GAME_PATH + "' --content '" + VELMORA_DESKTOP_FIXTURES +
                          "/models' --data-dir '" + (dir_ / "data").string() + "' --scene " + scene +
                          " --step 0.0166667 --no-ui --width 640 --height 640 " + extra;
        for (std::size_t k = 0; k < times.size(); ++k)
            cmd += " --screenshot-at " + std::to_string(times[k]) + " '" + file(scene, k) + "'";
        cmd += " 2>'" + (dir_ / "stderr.txt").string() + "'";
        const int rc = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << cmd;
    }
    std::string file(const std::string& scene, std::size_t k) const {
        return (dir_ / (scene + "-" + std::to_string(k) + ".png")).string();
    }
    // Mean luminance (0..255) of a square of the image.
    static double luma(const Png& p, int cx, int cy, int half) {
        double sum = 0;
        int n = 0;
        for (int y = cy - half; y <= cy + half; ++y)
            for (int x = cx - half; x <= cx + half; ++x) {
                const auto c = p.at(x, y);
                sum += 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
                ++n;
            }
        return sum / n;
    }

    fs::path dir_;
};

// Seen from straight above (1 m is about 29 px, +X to the right, +Z up the image), the
// bus stands on the road at the centre; the sun is high in the south-east, so the shadow
// falls to the left (-X) of the bus.
// At every quality: small devices light per vertex and look their shadow up more simply.
// In "LongRoad" the road runs 400 m from just behind the bus, its middle far outside the
// sun's maps: what reaches into a map is shadowed, however far its middle lies.
TEST_F(Lighting, TheBusCastsAShadowOnTheRoad) {
    for (const char* scene : {"Day", "LongRoad"})
        for (const char* quality : {"0", "2"}) {
            shoot(scene, {0.5}, std::string("--quality ") + quality);
            const Png p = Png::read(file(scene, 0));
            const double shadowed = luma(p, 320 - 58, 320, 6);  // 2 m left of the centre line
            const double lit = luma(p, 320 + 80, 320, 6);       // 2.7 m right of it
            EXPECT_LT(shadowed, lit * 0.75) << scene << ", quality " << quality << ": shadowed " << shadowed
                                            << ", lit " << lit;
            EXPECT_GT(lit, 60) << scene << ", quality " << quality << ": the road in the sun is lit";
        }
}

// A red wall beside the camera runs from behind it to 175 m ahead, through the fog's start
// (63 m at quality 0): its near part keeps its colour, its far part fades into the sky.
TEST_F(Lighting, AWallReachingIntoTheFogFadesWhereItIsFar) {
    shoot("FogWall", {0.5}, "--quality 0");
    const Png p = Png::read(file("FogWall", 0));
    auto redness = [&](int x, int y) {
        const auto c = p.at(x, y);
        return int(c[0]) - int(c[2]);
    };
    const int near = redness(108, 237), far = redness(274, 305);  // 30 m and about 145 m ahead
    EXPECT_GT(near, 120) << "the wall near the camera";
    EXPECT_LT(far, near / 2) << "the wall far ahead, in the fog: " << far << " against " << near;
}

// Things that stand still are drawn merged with their neighbours; one that moves again
// leaves the merged batch and is drawn where it now is, and nothing stays behind where it
// stood, before and after it has stood still long enough to be merged again. The red crate
// stands at +4 m until 0.6 s, then at -4 m; the bus stands still throughout. Three red
// boxes 6 m up the image share the crate's batch: it leaves them drawn, and joins them
// again where it stands now.
TEST_F(Lighting, AStillThingThatMovesIsDrawnWhereItIsNow) {
    shoot("Still", {0.5, 1.0, 3.0});
    auto red = [](const Png& p, int cx, int cy = 320) {
        const auto c = p.at(cx, cy);
        return int(c[0]) - int(c[1]);
    };
    const int right = 320 + 116, left = 320 - 116;  // 4 m either side of the centre
    for (std::size_t k = 0; k < 3; ++k) {
        const Png p = Png::read(file("Still", k));
        const bool moved = k > 0;
        EXPECT_GT(red(p, moved ? left : right), 60) << "shot " << k << ": the crate where it stands";
        EXPECT_LT(red(p, moved ? right : left), 20) << "shot " << k << ": nothing where it does not";
        for (int x : {left, 320, right}) EXPECT_GT(red(p, x, 320 - 174), 60) << "shot " << k << ": the box at " << x;
        EXPECT_GT(std::abs(luma(p, 320, 520, 6) - luma(p, 320 + 150, 520, 6)), 10) << "shot " << k << ": the bus";
    }
}

// The shadow twin of the above: the still things' shadows are kept from frame to frame,
// and a tall pillar that moves (merged, moved, merged again) leaves no shadow where it
// stood. Its shadow falls left and up the image from its foot (the sun in the south-east).
// A second one slides across the road without stopping (drawn over the still shadows each
// frame): it leaves no trail of shadows behind it.
TEST_F(Lighting, AStillThingThatMovesLeavesNoShadowWhereItWas) {
    shoot("StillShadow", {0.5, 0.8, 2.5});
    {
        // The slider, 5 m down the image, from +4 m at the start to -2.4 m at 0.8 s.
        const Png p = Png::read(file("StillShadow", 1));
        const int row = 432;
        const double road = luma(p, 320, row, 4), now = luma(p, 320 - 96, row, 4), start = luma(p, 320 + 92, row, 4);
        EXPECT_LT(now, road * 0.75) << "the slider's shadow where it is " << now << ", road " << road;
        EXPECT_NEAR(start, road, 8.0) << "where the slider started";
    }
    // 2.5 m up the pillar's shadow, beside its foot at +4 m or -4 m; the road at the centre.
    const int right = 320 + 92, left = 320 - 143, row = 287;
    for (std::size_t k = 0; k < 3; ++k) {
        const Png p = Png::read(file("StillShadow", k));
        const bool moved = k > 0;
        const double road = luma(p, 320, row, 4);
        const double now = luma(p, moved ? left : right, row, 4), before = luma(p, moved ? right : left, row, 4);
        EXPECT_LT(now, road * 0.75) << "shot " << k << ": its shadow where it stands " << now << ", road " << road;
        EXPECT_NEAR(before, road, 8.0) << "shot " << k << ": where it does not stand";
    }
}

// Renderers of one mesh that move are drawn instanced, their instances kept in the same
// place of the instance buffer from frame to frame while they fit; as more come into
// sight the draw outgrows its place and moves. Five crates slide in from beyond the view,
// one every 0.2 s, and on slowly (5, 3 and 2 of them seen in the shots): each is drawn
// where it stands now and none where it is not yet.
TEST_F(Lighting, MovingThingsOfOneMeshAreEachDrawnWhereTheyStand) {
    shoot("Crowd", {0.5, 0.9, 1.5});
    const double times[3] = {0.5, 0.9, 1.5};
    for (std::size_t k = 0; k < 3; ++k) {
        const Png p = Png::read(file("Crowd", k));
        for (int c = 0; c < 5; ++c) {
            const double start = 0.2 * c, arrived = start + 0.25, t = times[k];
            const int row = 320 - (-6 + 3 * c) * 29;
            auto red = [&](double x) {
                const auto px = p.at(320 + int(std::lround(x * 29)), row);
                return int(px[0]) - int(px[1]);
            };
            if (t >= arrived) {
                const double x = 2 - 4 * (t - arrived) / (6 - arrived);
                EXPECT_GT(red(x), 60) << "shot " << k << ", crate " << c << " at " << x << " m";
            } else {
                EXPECT_LT(red(2), 20) << "shot " << k << ", crate " << c << " not there yet";
            }
        }
    }
}

// An expanded bus whose parts are all switched off draws nothing: the road shows where it
// stands (its root node draws itself alone, not the parts below it).
TEST_F(Lighting, AnExpandedModelWithEveryPartOffDrawsNothing) {
    shoot("Parts", {0.5});
    const Png p = Png::read(file("Parts", 0));
    const double under = luma(p, 320 + 20, 320, 6);  // where the roof would be
    const double road = luma(p, 320 + 150, 320, 6);  // 5 m to the right, on the road
    EXPECT_NEAR(under, road, 8.0);
}

// The same view by day and by night from behind the bus: the night is darker over all,
// while its headlights light the road ahead brighter than the road behind the bus.
TEST_F(Lighting, NightIsDarkButTheHeadlightsLightTheRoadAhead) {
    for (const char* quality : {"0", "2"}) {
        SCOPED_TRACE(std::string("quality ") + quality);
        shoot("DayRear", {0.5}, std::string("--quality ") + quality);
        shoot("Night", {0.5}, std::string("--quality ") + quality);
        const Png day = Png::read(file("DayRear", 0)), night = Png::read(file("Night", 0));
        const double day_mean = luma(day, 320, 320, 300), night_mean = luma(night, 320, 320, 300);
        EXPECT_LT(night_mean, day_mean * 0.5) << "day " << day_mean << ", night " << night_mean;
        // The road ahead of the bus, lit past both sides of its body, against the road
        // behind the bus, where no beam reaches.
        double best = 0;
        int best_x = 0, best_y = 0;
        for (int y = 230; y < 320; y += 3)
            for (int x : {200, 215, 230, 245, 395, 410, 425, 440}) {
                const double l = luma(night, x, y, 2);
                if (l > best) best = l, best_x = x, best_y = y;
            }
        const double beside = luma(night, 320, 560, 3);
        EXPECT_GT(best, beside * 2 + 10) << "spot " << best << " at " << best_x << "," << best_y << ", road behind " << beside;
    }
}

// The bus's front under three skies: a rain sky is dark enough for the headlights, and
// then the headlamp lenses glow as brightly as at night, while by day they are only the
// sunlit glass. The fault this guards: lenses lit at
// part strength by how dark the sky is, whatever the beams do.
TEST_F(Lighting, HeadlampLensesLightFullyWithTheBeams) {
    double lens[3] = {0, 0, 0};
    const char* skies[3] = {"LensesDay", "LensesOvercast", "LensesNight"};
    for (int k = 0; k < 3; ++k) {
        shoot(skies[k], {0.5});
        const Png p = Png::read(file(skies[k], 0));
        lens[k] = (luma(p, 200, 362, 6) + luma(p, 440, 362, 6)) / 2;
    }
    EXPECT_NEAR(lens[1], lens[2], 10) << "rain " << lens[1] << ", night " << lens[2];
    EXPECT_LT(lens[0], lens[2] - 50) << "day " << lens[0] << ", night " << lens[2];
}

// Rain falls through the view: two captures a tenth of a second apart differ in many
// places, while the same scene without rain is still.
TEST_F(Lighting, RainParticlesChangeTheImageBetweenFrames) {
    auto changed = [](const Png& a, const Png& b) {
        int n = 0;
        for (int y = 0; y < a.h; y += 2)
            for (int x = 0; x < a.w; x += 2) {
                const auto p = a.at(x, y), q = b.at(x, y);
                n += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24;
            }
        return n;
    };
    shoot("Rain", {0.5, 0.6});
    shoot("Day", {0.5, 0.6});
    const int rain = changed(Png::read(file("Rain", 0)), Png::read(file("Rain", 1)));
    const int still = changed(Png::read(file("Day", 0)), Png::read(file("Day", 1)));
    EXPECT_GT(rain, 200);
    EXPECT_LT(still, 20);
}

// Fire, smoke, a burst and a sparkle stand in a row on the grass (about 28 px a metre at
// the row), with a fire whose object is off in the middle: each live one shows where it
// stands and moves between two captures; the switched-off one leaves its grass as it is.
TEST_F(Lighting, ParticleEffectsShowAndMoveWhileLiveAndNotWhenOff) {
    shoot("Effects", {0.5, 0.8});
    const Png a = Png::read(file("Effects", 0)), b = Png::read(file("Effects", 1));
    // Pixels of a box that differ between the captures, and that differ from the bare grass
    // at the foot of the picture.
    auto count = [&](int cx, int cy, int half, bool against_grass) {
        const auto grass = a.at(320, 600);
        int n = 0;
        for (int y = cy - half; y <= cy + half; ++y)
            for (int x = cx - half; x <= cx + half; ++x) {
                const auto p = a.at(x, y), q = against_grass ? grass : b.at(x, y);
                n += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30;
            }
        return n;
    };
    const struct {
        const char* name;
        int x;
    } live[] = {{"fire", 70}, {"smoke", 195}, {"burst", 445}, {"sparkle", 570}};
    for (const auto& e : live) {
        EXPECT_GT(count(e.x, 370, 30, true), 150) << e.name << " does not show";
        EXPECT_GT(count(e.x, 370, 30, false), 40) << e.name << " stands still";
    }
    EXPECT_EQ(count(320, 380, 20, true), 0) << "the effect whose object is off shows";
}

// The same row under the night sky: the smoke is lit by the scene, so it no longer shows
// as grey puffs glowing in the dark, while the fire, the burst and the sparkle give their
// own light and still stand out.
TEST_F(Lighting, SmokeIsDarkAtNightWhileFireStillGlows) {
    shoot("EffectsNight", {0.5});
    const Png p = Png::read(file("EffectsNight", 0));
    const double grass = luma(p, 320, 600, 4);
    auto brighter = [&](int cx) {
        int n = 0;
        for (int y = 340; y <= 400; ++y)
            for (int x = cx - 30; x <= cx + 30; ++x) {
                const auto c = p.at(x, y);
                n += 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2] > grass + 25;
            }
        return n;
    };
    EXPECT_LT(brighter(195), 20) << "the smoke glows at night";
    for (int x : {70, 445, 570}) EXPECT_GT(brighter(x), 100) << "the glowing effect at " << x << " is dark";
}

}  // namespace
}  // namespace velmora::test
