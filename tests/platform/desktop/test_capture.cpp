// The game program end to end in a virtual display: its scripted capture of the shipped
// content and of a small 3D scene, read back pixel by pixel.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/desktop/Png.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

class Capture : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("velmora-capture-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs `velmora ARGS --screenshot FILE` at 60 frames a second of game time; the exit status.
    int shoot(const std::string& args, const std::string& name) {
        shot_ = (dir_ / (name + ".png")).string();
        const std::string cmd = std::string("'") + VELMORA_GAME_PATH + "' --data-dir '" + (dir_ / "data").string() +
                                "' --step 0.0166667 --screenshot '" + shot_ + "' " + args + " 2>'" +
                                (dir_ / "stderr.txt").string() + "'";
        const int rc = std::system(cmd.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    Png png() const { return Png::read(shot_); }

    fs::path dir_;
    std::string shot_;
};

// Colours of the shipped menus.
constexpr float kBackground[3] = {0.06f, 0.09f, 0.16f};
constexpr float kAmber[3] = {0.98f, 0.76f, 0.20f};

TEST_F(Capture, ProfilePanelOfTheShippedMenuIsDrawn) {
    ASSERT_EQ(shoot("--scene Mainmanue --frames 20", "menu"), 0);
    const Png p = png();
    ASSERT_EQ(p.w, 1280);
    ASSERT_EQ(p.h, 720);
    EXPECT_TRUE(near(p.at(60, 60), kBackground[0], kBackground[1], kBackground[2])) << "full-screen background image";
    // The profile panel, a dark blue at 0.96 over the background.
    EXPECT_TRUE(near(p.at(300, 110), 0.11f, 0.17f, 0.29f, 8));
    // The Save button, and its label in dark ink at its centre line.
    EXPECT_TRUE(near(p.at(500, 422), kAmber[0], kAmber[1], kAmber[2], 10));
    int ink = 0;
    for (int x = 590; x < 690; ++x) ink += p.at(x, 472)[0] < 100;
    EXPECT_GT(ink, 10) << "the label \"Save\" is written on the button";
    // The title's amber letters.
    int letters = 0;
    for (int x = 340; x < 740; ++x) letters += near(p.at(x, 101), kAmber[0], kAmber[1], kAmber[2], 20);
    EXPECT_GT(letters, 20);
}

// Progress that cannot be stored (the data folder runs through a plain file): a red strip
// along the bottom tells the player, stderr names the file and the cause, the exit is 1.
TEST_F(Capture, AFailedSaveIsToldInTheWindow) {
    std::FILE* f = std::fopen((dir_ / "blocker").c_str(), "w");
    std::fputs("a file where the data folder should go", f);
    std::fclose(f);
    f = std::fopen((dir_ / "set.txt").c_str(), "w");
    std::fputs("0.2 call Menu Mainmanue.btncontrol\n", f);
    std::fclose(f);
    const fs::path blocked = dir_ / "blocker" / "velmora";
    ASSERT_EQ(shoot("--scene Mainmanue --frames 60 --data-dir '" + blocked.string() + "' --script '" +
                        (dir_ / "set.txt").string() + "'",
                    "unsaved"),
              1);
    const Png p = png();
    EXPECT_TRUE(near(p.at(640, 690), 0.42f, 0.07f, 0.08f, 12)) << "the notice strip";
    int letters = 0;
    for (int x = 470; x < 810; ++x) letters += p.at(x, 690)[0] > 200 && p.at(x, 690)[1] > 200;
    EXPECT_GT(letters, 20) << "its white text";
    std::FILE* err = std::fopen((dir_ / "stderr.txt").c_str(), "r");
    char buf[8192] = {};
    std::fread(buf, 1, sizeof buf - 1, err);
    std::fclose(err);
    EXPECT_NE(std::string(buf).find("error: settings: could not save " + (blocked / "settings.json").string()),
              std::string::npos) << buf;
}

TEST_F(Capture, BannerPlaceholdersShowUnlessAdsAreOff) {
    // The start-up screens ask for both banners at 2 s; at 3 s the title shows.
    struct Case {
        const char* args;
        bool banners;
    } cases[] = {{"--frames 180", true}, {"--frames 180 --no-ads", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        ASSERT_EQ(shoot(c.args, "start"), 0);
        const Png p = png();
        const bool top = near(p.at(640, 8), 0.93f, 0.95f, 0.98f), bottom = near(p.at(200, 714), 0.93f, 0.95f, 0.98f);
        EXPECT_EQ(top, c.banners);
        EXPECT_EQ(bottom, c.banners);
        EXPECT_TRUE(near(p.at(640, 400), kBackground[0], kBackground[1], kBackground[2]));
    }
}

TEST_F(Capture, SceneIsSeenFromTheLiveCameraOfHighestDepth) {
    ASSERT_EQ(shoot(std::string("--content '") + VELMORA_DESKTOP_FIXTURES + "/view' --frames 3 --width 640 --height 360",
                    "view"),
              0);
    const Png p = png();
    ASSERT_EQ(p.w, 640);
    // Looking down at the box on the checkered ground: the sky only at the top, in its
    // horizon colour (the top of the view is still below the horizon); the disabled
    // camera of depth 5 and the one of depth 0 looking up would show nothing but sky, in
    // its top colour.
    EXPECT_TRUE(near(p.at(320, 1), 0.9f, 0.9f, 0.95f, 12));
    const auto box = p.at(320, 190);
    EXPECT_TRUE(box[0] > 120 && std::abs(box[0] - box[1]) < 8 && std::abs(box[1] - box[2]) < 8)
        << "a lit white face, grey: " << box[0] << "," << box[1] << "," << box[2];
    // The ground shows both colours of its checker texture, lit.
    int red = 0, blue = 0;
    for (int x = 0; x < 640; x += 4)
        for (int y = 250; y < 360; y += 4) {
            const auto c = p.at(x, y);
            red += c[0] > 2 * c[2] && c[0] > 80;
            blue += c[2] > 2 * c[0] && c[2] > 80;
        }
    EXPECT_GT(red, 100);
    EXPECT_GT(blue, 100);
    // The interface over it, at half the canvas: the label's white letters.
    int white = 0;
    for (int x = 10; x < 100; ++x) white += near(p.at(x, 20), 1, 1, 1, 30);
    EXPECT_GT(white, 5);
}

TEST_F(Capture, BadArgumentsAndContentFailWithStatus2) {
    EXPECT_EQ(shoot("--frames 0", "bad"), 2);
    EXPECT_EQ(shoot("--width tiny", "bad"), 2);
    EXPECT_EQ(shoot("--scene NoSuchScene --frames 2", "bad"), 2);
    EXPECT_FALSE(fs::exists(shot_));
}

}  // namespace
}  // namespace velmora::test
