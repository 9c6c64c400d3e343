// Checkpoints and collectibles: the three timed checkpoints, the coin, the magic switch
// and the panel closer.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "support/TestGame.h"
#include "tests/game/tasks/TaskScenes.h"

using namespace velmora;
using velmora::test::json;
using velmora::test::node;
using velmora::test::TestGame;

namespace {

// Works on its own copy, so the node passed in stays as it was.
json tagged(json o, const std::string& tag) {
    o["tag"] = tag;
    return o;
}

// The bus, a car and an "enter" probe, each with a solid collider, plus `objects`.
std::string road_scene(const json& objects) {
    // Names and tags differ on purpose: the scripts go by the tag, the test commands by the name.
    json all = json::array({tagged(node("bus", true, {{{"type", "BoxCollider"}}}), "Player"),
                            tagged(node("car", true, {{{"type", "BoxCollider"}}}), "Traffic"),
                            tagged(node("probe", true, {{{"type", "BoxCollider"}}}), "enter")});
    for (auto& o : objects) all.push_back(o);
    return json{{"format", "velmora-scene/1"}, {"name", "Road"}, {"objects", all},
                {"assets", {{"clips", {{"ding", {{"tone", 880}, {"seconds", 0.1}}}}}}}}
        .dump();
}

// Trace lines stamped at or after `from`, as printed.
std::vector<std::string> events_from(TestGame& g, double from) {
    std::vector<std::string> out;
    // stod reads the number at the start of the line and stops at the space, so "4.000 destroy cp"
    // gives 4. The small margin keeps lines stamped exactly at from despite rounding.
    for (auto& l : g.trace().lines())
        if (std::stod(l) >= from - 1e-9) out.push_back(l);
    return out;
}

// The expected lines are compared in full and in order, so swapping two steps within the same
// frame fails the test as well.
struct TimedCase {
    const char* cls;
    const char* collider;
    std::vector<std::string> expected;
};

TEST(TimedCheckpoints, FireOnceOnThePlayerAndFinishThreeSecondsLater) {
    // A car at 0.5 changes nothing; the bus at 1; the bus again at 2, inside the 3 s.
    const std::vector<TimedCase> cases = {
        {"CheckPoints", "CapsuleCollider",
         {"1.000 disable cp CapsuleCollider", "1.000 off mark", "1.000 on burst", "4.000 destroy cp"}},
        {"Cp", "BoxCollider", {"1.000 disable cp BoxCollider", "1.000 on burst", "1.000 off mark", "4.000 off burst"}},
        {"Cp2", "BoxCollider",
         {"1.000 disable cp BoxCollider", "1.000 on burst", "1.000 off mark/part0", "4.000 off burst",
          "4.000 off mark"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cls);
        json script = {{"type", c.cls}};
        // CheckPoints takes its objects from fields with other names than Cp and Cp2 do; all three
        // get the same mark and burst.
        if (std::string(c.cls) == "CheckPoints") {
            script["checkPoint"] = "mark";
            script["effect"] = "burst";
        } else {
            script["coinsStars"] = "burst";
            script["checkPoints"] = "mark";
        }
        json cp = node("cp", true, json::array({{{"type", c.collider}, {"trigger", true}}, script}));
        TestGame g;
        // mark needs a child because Cp2 hides the child at once and mark itself 3 s later. burst
        // starts off, so switching it on leaves a line.
        g.load_text(road_scene(json::array(
            {cp, node("mark", true, json::array(), json::array({node("part0")})), node("burst", false)})));
        g.script("0.5 enter cp car\n1 enter cp bus\n2 exit cp bus\n2 enter cp bus");
        // A second round started by the entry at 2 would finish at 5, so running to 8 leaves time
        // for it to show.
        g.run_until(8);
        // Starting at 0.1 leaves out the lines written while the scene loads. Nothing is expected
        // at 0.5 or 2, so the car and the second entry must leave no trace.
        EXPECT_EQ(events_from(g, 0.1), c.expected);
    }
}

TEST(Coin, PlaysItsSoundAndVanishesInTheSameFrameOnThePlayerOnly) {
    TestGame g;
    g.load_text(road_scene(json::array(
        {node("coin", true, json::array({{{"type", "SphereCollider"}, {"trigger", true}}, {{"type", "checkpoints"}, {"coinsound", "coinsound"}}})),
         node("coinsound", true, json::array({{{"type", "AudioSource"}, {"clip", "ding"}, {"playOnAwake", false}}}))})));
    // The car goes first: if it took the coin, a line at 1.000 would appear and the bus would find
    // nothing left.
    g.script("1 enter coin car\n2 enter coin bus");
    g.run_until(3);
    // Both lines carry the same time and their order counts: the sound starts before the coin is
    // destroyed. It sits on an object of its own, so it does not go with the coin.
    EXPECT_EQ(events_from(g, 0.1), (std::vector<std::string>{"2.000 play coinsound ding", "2.000 destroy coin"}));
    EXPECT_EQ(g.find("coin"), nullptr);
}

TEST(Coin, ItsStartPutsTheTimeScaleBackToOne) {
    TestGame g;
    g.load_text(road_scene(json::array({node("coin", false, json::array({{{"type", "checkpoints"}}}))})));
    // The coin is still switched off, so its start has not run yet and the slow scale stands until
    // on() is called.
    g.engine().set_time_scale(0.25);
    g.obj("coin").on();
    EXPECT_EQ(g.engine().clock().time_scale(), 1.0);
    // The count shows that the coin's start set the scale once, not only that the clock ended at
    // 1.
    EXPECT_EQ(g.count("timescale 1"), 1);
}

TEST(MagicAndPanelCloser, ReactToTheirOwnTagEveryTime) {
    TestGame g;
    g.load_text(road_scene(json::array(
        {node("magiczone", true, json::array({{{"type", "BoxCollider"}, {"trigger", true}}, {{"type", "MagicScript"}, {"magic", "magic"}}})),
         node("magic", false),
         node("closer", true, json::array({{{"type", "BoxCollider"}, {"trigger", true}}, {{"type", "csDestroyEffect"}, {"compltPanel", "panel"}}})),
         node("panel", true)})));
    // The magic zone ignores the car and switches on for the bus, again after it was hidden.
    g.do_("enter magiczone car");
    EXPECT_FALSE(g.on("magic"));
    g.do_("enter magiczone bus");
    EXPECT_TRUE(g.on("magic"));
    // Hidden by hand, so the next entry has something to show. The bus enters again without an
    // exit between, which proves the zone keeps no latch.
    g.obj("magic").off();
    g.do_("enter magiczone bus");
    EXPECT_TRUE(g.on("magic"));
    // The closer answers "enter", not the bus; its collider stays armed.
    g.do_("enter closer bus");
    EXPECT_TRUE(g.on("panel"));
    g.do_("enter closer probe");
    EXPECT_FALSE(g.on("panel"));
    // Opened again to show that the first hit did not use the closer up.
    g.obj("panel").on();
    g.do_("enter closer probe");
    EXPECT_FALSE(g.on("panel"));
}

TEST(MagicAndPanelCloser, TheKeysXZAndCRemoveTheCloser) {
    // "v" is the counter-check: a key that must leave the closer in place.
    for (const char* key : {"x", "z", "c", "v"}) {
        SCOPED_TRACE(key);
        TestGame g;
        g.load_text(road_scene(json::array({node("closer", true, json::array({{{"type", "csDestroyEffect"}, {"compltPanel", "panel"}}})),
                                            node("panel", true)})));
        g.script(std::string("1 key ") + key);
        g.run_until(2);
        bool removes = std::string(key) != "v";
        EXPECT_EQ(g.find("closer") == nullptr, removes);
        if (removes) {
            // Checked only for the removing keys, since for "v" there is no destroy line and so no
            // time to compare.
            EXPECT_NEAR(g.when("destroy closer"), 1, 1e-6);
        }
        // A key takes away the closer but leaves its panel open; closing the panel is left to the
        // trigger.
        EXPECT_TRUE(g.on("panel"));
    }
}

}  // namespace
