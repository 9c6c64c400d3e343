// The boarding ritual: engine start reveals the seat belt after 1 s; the seat belt hands
// over the controls, after a 7 s countdown in level 0 and at once elsewhere.
#include <gtest/gtest.h>

#include "LevelFixture.h"

using namespace velmora;
using namespace velmora::test;

TEST(Boarding, EngineStartShowsTheSeatBeltOneSecondLater) {
    // Level 0 is in the list because its countdown belongs to the seat belt, not to the engine
    // start: the button is due at 100 + 1 = 101 in every case.
    for (int level : {0, 4, 5, 11}) {
        TestGame g;
        load_level(g, level);
        g.script("100 call GameManager Gamemanager.enginestrt\n");
        g.run_until(110);
        EXPECT_EQ(g.when("on seatbeltbtn"), 101) << level;
    }
}

// Each list gives the objects switched on in trace order, so a changed order fails as well as a
// missing object. Level 0 is left out because it counts down first.
TEST(Boarding, SeatBeltOutsideLevelZeroHandsOverInTheSameFrame) {
    struct Case {
        int level;
        std::vector<std::string> on;
    };
    const std::vector<Case> cases = {
        {1, {"playerbtn", "lvl2arow", "allsounds/child1", "finishlel2", "lvl2seen4"}},
        {2, {"playerbtn", "allsounds/child1"}},
        {3, {"playerbtn", "allsounds/child1", "arowlvl4"}},
        {4, {"playerbtn", "allsounds/child1"}},
        {5, {"playerbtn"}},
        {6, {"playerbtn"}},
        {7, {"playerbtn"}},
        {8, {"playerbtn"}},
        {9, {"playerbtn", "lvl10chk"}},
        {10, {"playerbtn"}},
        {11, {"playerbtn"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        TestGame g;
        load_level(g, c.level);
        g.run_until(50);
        // Counting the lines before the press separates its output from what the intro wrote
        // during the first 50 s.
        std::size_t before = g.trace().lines().size();
        g.do_("call GameManager Gamemanager.seatbelt");
        const auto& lines = g.trace().lines();
        // The exact count also catches extra events, and stopping here on a mismatch keeps the
        // loop below from indexing past the end.
        ASSERT_EQ(lines.size(), before + c.on.size());
        for (std::size_t k = 0; k < c.on.size(); ++k) EXPECT_EQ(lines[before + k], "50.000 on " + c.on[k]);
    }
}

TEST(Boarding, LevelZeroCountdownAndASecondPress) {
    TestGame g;
    load_level(g, 0);
    g.script("100 call GameManager Gamemanager.seatbelt\n"
             "102.5 call GameManager Gamemanager.seatbelt\n");
    // The first press at 100 hands over at 100 + 7 = 107, so 106.9 looks just before it.
    g.run_until(106.9);
    EXPECT_FALSE(g.self_on("playerbtn")) << "never before 7 s";
    g.run_until(108);
    g.obj("playerbtn").off();  // so the second hand-over shows
    g.run_until(120);
    EXPECT_EQ(g.when("on timerclock"), 101);
    EXPECT_EQ(g.when("on sound1"), 102);
    EXPECT_EQ(g.when("on sound2"), 103);
    EXPECT_EQ(g.when("on sound3"), 104);
    EXPECT_EQ(g.when("off timerclock"), 105);
    EXPECT_EQ(g.when("on gobtn"), 105);
    EXPECT_EQ(g.when("off gobtn"), 107);
    for (const char* n : {"playerbtn", "lvl1arow", "allsounds/child1", "finishlel1"}) {
        EXPECT_EQ(g.when(std::string("on ") + n, 100), 107) << n;
        EXPECT_TRUE(g.self_on(n)) << n;
    }
    // The second countdown runs over the same objects, 2.5 s behind the first.
    EXPECT_EQ(g.when("on sound2", 105), 105.5);
    // Times count from the second press: 102.5 + 5 = 107.5 for the go button and 102.5 + 7 = 109.5
    // for the hand-over. The start time of 107.1 skips the first countdown's line at 105.
    EXPECT_EQ(g.when("on gobtn", 107.1), 107.5);
    EXPECT_EQ(g.when("off gobtn", 108), 109.5);
    EXPECT_EQ(g.when("on playerbtn", 108), 109.5);
    // With the two countdowns overlapping on the same objects, neither may leave its button or
    // clock on at the end.
    EXPECT_FALSE(g.self_on("gobtn"));
    EXPECT_FALSE(g.self_on("timerclock"));
}
