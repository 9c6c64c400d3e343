// Activation order, events of enabling and disabling, deferred destroys, objects kept
// across scene loads, and the trace's "only changes" rule.
#include <gtest/gtest.h>

#include "engine/components/BoxCollider.h"
#include "engine/content/FieldTraits.h"
#include "engine/scene/Script.h"
#include "support/TestGame.h"

using namespace velmora;
using velmora::test::TestGame;

namespace {

// Every Watcher writes its life-cycle and trigger calls into this one list under its tag, so a
// single comparison checks both which events ran and their order across objects. The list outlives
// each test's game; SetUp empties it before the load, and tests clear it again to leave out the
// load's own events.
std::vector<std::string> g_events;

// Records the calls it receives. The tag comes from the scene through describe() and is already
// set when awake() runs, as the expected "root awake" shows.
class Watcher : public Script {
public:
    static const char* kind_name() { return "Watcher"; }
    static void describe(ClassBuilder<Watcher>& d) { d.field("tag", &Watcher::tag).op("keep", &Watcher::keep); }
    std::string tag;
    void awake() override { g_events.push_back(tag + " awake"); }
    void on_enable() override { g_events.push_back(tag + " enable"); }
    void start() override { g_events.push_back(tag + " start"); }
    void on_disable() override { g_events.push_back(tag + " disable"); }
    // Counted, not logged: an entry per frame would bury the order of the other events.
    void update() override { ++updates; }
    void trigger_enter(Collider& other) override { g_events.push_back(tag + " enter " + other.object().name()); }
    void trigger_exit(Collider& other) override { g_events.push_back(tag + " exit " + other.object().name()); }
    void keep() { object().dont_destroy_on_load(); }
    int updates = 0;
};

// The zone stands apart from the bus: physics runs in every engine, and a bus standing
// in the zone would enter it for real at the first step.
const char* kScene = R"({"format": "velmora-scene/1", "name": "Act", "objects": [
  {"name": "Root", "components": [{"type": "Watcher", "tag": "root"}], "children": [
     {"name": "Kid", "components": [{"type": "Watcher", "tag": "kid"}]},
     {"name": "Off", "active": false, "components": [{"type": "Watcher", "tag": "off"}]},
     {"name": "Disabled", "components": [{"type": "Watcher", "tag": "disabled", "enabled": false}]}]},
  {"name": "Zone", "position": [0, 0, 50], "components": [{"type": "BoxCollider", "trigger": true}, {"type": "Watcher", "tag": "zone"}]},
  {"name": "Bus", "components": [{"type": "Rigidbody"}], "children": [
     {"name": "Body", "components": [{"type": "BoxCollider"}, {"type": "Watcher", "tag": "body"}]}]},
  {"name": "Keep", "components": [{"type": "Watcher", "tag": "keep"}]}]})";

class Activation : public ::testing::Test {
protected:
    // The script type must be registered before the load, because the scene text names Watcher.
    // The log is emptied first, since loading itself produces the events that the first test
    // compares.
    void SetUp() override {
        g_events.clear();
        g.engine().registry().add_script<Watcher>();
        g.load_text(kScene);
    }
    TestGame g;
};

// Awake and enable come as a pair for each object, parents before children, and the starts follow
// in a second pass. Off and Disabled are missing from the list: neither an inactive object nor a
// disabled script gets any event at load.
TEST_F(Activation, SceneStartGivesAwakeAndEnableToAllBeforeAnyStart) {
    EXPECT_EQ(g_events, (std::vector<std::string>{"root awake", "root enable", "kid awake", "kid enable", "zone awake",
                                                  "zone enable", "body awake", "body enable", "keep awake", "keep enable",
                                                  "root start", "kid start", "zone start", "body start", "keep start"}));
}

// The first switch-on gives awake, enable and start inside the call, as no frame runs between
// these lines; the second gives enable alone.
TEST_F(Activation, SwitchingOnRunsAwakeEnableStartOnceThenOnlyEnable) {
    g_events.clear();
    g.obj("Root/Off").on();
    g.obj("Root/Off").off();
    g.obj("Root/Off").on();
    EXPECT_EQ(g_events, (std::vector<std::string>{"off awake", "off enable", "off start", "off disable", "off enable"}));
    // An object switched on below an inactive parent stays inactive in the hierarchy.
    g_events.clear();
    // Root going off disables Kid and Off, which was still on from above. Off's own off and on
    // then change nothing visible while Root is inactive, so no further event follows.
    g.obj("Root").off();
    g.obj("Root/Off").off();
    g.obj("Root/Off").on();
    EXPECT_FALSE(g.on("Root/Off"));
    EXPECT_EQ(g_events, (std::vector<std::string>{"root disable", "kid disable", "off disable"}));
}

TEST_F(Activation, EnablingAScriptComponentGivesItsFirstEvents) {
    g_events.clear();
    // Its object is active, so only the component's own flag held back the first events.
    auto& w = g.comp<Watcher>("Root/Disabled");
    w.enable();
    w.disable();
    EXPECT_EQ(g_events, (std::vector<std::string>{"disabled awake", "disabled enable", "disabled start", "disabled disable"}));
    EXPECT_EQ(g.count("enable Root/Disabled Watcher"), 1);
    EXPECT_EQ(g.count("disable Root/Disabled Watcher"), 1);
}

// Kid starts on, so on() leaves no line, and of the two off() calls only the first is a change.
TEST_F(Activation, TraceShowsOnlyChanges) {
    g.obj("Root/Kid").on();  // already on
    g.obj("Root/Kid").off();
    g.obj("Root/Kid").off();
    EXPECT_EQ(g.count("on Root/Kid"), 0);
    EXPECT_EQ(g.count("off Root/Kid"), 1);
}

TEST_F(Activation, UpdateRunsOnlyForLiveScripts) {
    g.run_until(1);
    int kid = g.comp<Watcher>("Root/Kid").updates;
    // Frames are a sixtieth of a second by default, so about 60 updates are expected; 50 leaves
    // some slack.
    EXPECT_GT(kid, 50);
    EXPECT_EQ(g.comp<Watcher>("Root/Off").updates, 0);
    // Only the ancestor goes off, yet Kid's count must stand still for the whole next second.
    g.obj("Root").off();
    g.run_until(2);
    EXPECT_EQ(g.comp<Watcher>("Root/Kid").updates, kid);
}

// Off and Disabled log no disable when Root goes, because they were never enabled.
TEST_F(Activation, DestroyIsDeferredToTheEndOfTheFrame) {
    g_events.clear();
    g.obj("Root").destroy();
    EXPECT_NE(g.find("Root/Kid"), nullptr);  // still there in this frame
    g.run_until(0.1);
    EXPECT_EQ(g.find("Root"), nullptr);
    EXPECT_EQ(g.count("destroy Root"), 1);
    EXPECT_EQ(g_events, (std::vector<std::string>{"root disable", "kid disable"}));
}

// Each side is told the other collider's object: zone logs Body and body logs Zone, with the zone
// first for both enter and exit.
TEST_F(Activation, TriggerEventsGoToBothSidesAndToTheRigidBodyObject) {
    g_events.clear();
    g.script("1 enter Zone Bus/Body\n2 exit Zone Bus/Body\n");
    g.run_until(3);
    EXPECT_EQ(g_events, (std::vector<std::string>{"zone enter Body", "body enter Zone", "zone exit Body", "body exit Zone"}));
    // A disabled collider takes part in no events.
    g_events.clear();
    g.comp<BoxCollider>("Zone").disable();
    // Time already stands at 3, so this second script must use a later moment. Zone's Watcher is
    // still enabled, so the silence comes from the collider alone.
    g.script("4 enter Zone Bus/Body\n");
    g.run_until(5);
    EXPECT_TRUE(g_events.empty());
}

TEST_F(Activation, KeptObjectsSurviveLoadsRootedAtTheirName) {
    // Must come before the load, which would otherwise take Keep away with the rest of the old
    // scene.
    g.comp<Watcher>("Keep").keep();
    g_events.clear();
    g.load_text(R"({"format": "velmora-scene/1", "name": "Next", "objects": [{"name": "Other"}]})");
    EXPECT_NE(g.find("Keep"), nullptr);
    EXPECT_EQ(g.find("Root"), nullptr);
    EXPECT_TRUE(g.on("Keep"));
    // The old scene's scripts were disabled; the kept one was not.
    for (auto& e : g_events) EXPECT_EQ(e.find("keep"), std::string::npos) << e;
    // The trace still names the object by its plain path after the load.
    g.obj("Keep").off();
    EXPECT_EQ(g.count("off Keep"), 1);
}

}  // namespace
