// The bus's zone table: what the zones without a cutscene do, exact names only, the
// announcements that run once per entry, and two sequences sharing one object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/bus/BusFixture.h"
#include "game/bus/Gameplay.h"
#include "engine/components/BoxCollider.h"
#include "engine/systems/ChaseCamera.h"
#include "engine/components/Rigidbody.h"
#include "support/TestGame.h"

using namespace velmora::game;

using namespace velmora;
using velmora::test::TestGame;

namespace {

// Events traced from line `from` on, without their times.
std::vector<std::string> events_since(TestGame& g, std::size_t from) {
    std::vector<std::string> out;
    const auto& lines = g.trace().lines();
    for (std::size_t k = from; k < lines.size(); ++k) out.push_back(lines[k].substr(lines[k].find(' ') + 1));
    return out;
}

class Zones : public ::testing::Test {
protected:
    void SetUp() override { test::drive_level(g, 2); }
    Gameplay& gameplay() { return g.comp<Gameplay>("bus"); }
    TestGame g;
};

TEST(ZoneRows, ZonesWithoutACutsceneDoTheirRowAndNothingElse) {
    struct Row {
        const char* zone;
        std::vector<std::string> events;
    };
    const Row rows[] = {
        {"arrivelsound", {"on arivalsound", "off arivalsound"}},
        {"TunnelIn", {"chasecam 11 2"}},
        {"Tunnelout", {"chasecam 11 2"}},
        {"chkpoint",
         {"disable Zones/chkpoint BoxCollider", "off Zones/chkpoint/child0", "on Zones/chkpoint/child1"}},
        {"amzingplace", {"on amazingplace", "off amazingplace"}},
        {"dontstopbus", {"on dontstopbus"}},
        {"horibletrack", {"on horrible"}},
        {"passengerwaiting", {"on passangerwaitin"}},
        {"dooropen", {"enable bustationdoor Animator"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.zone);
        TestGame g;
        test::drive_level(g, 2);
        const auto before = g.trace().lines().size();
        g.do_(std::string("enter Zones/") + r.zone + " bus");
        g.run_for(10);  // no hold and no release follow
        EXPECT_EQ(events_since(g, before), r.events);
    }
}

TEST_F(Zones, NamesThatDifferInCaseOrMatchNoRowChangeNothing) {
    for (const char* zone : test::kDecoyZones) {
        SCOPED_TRACE(zone);
        const auto before = g.trace().lines().size();
        g.do_(std::string("enter Zones/") + zone + " bus");
        g.run_for(30);
        EXPECT_EQ(events_since(g, before), std::vector<std::string>{});
        EXPECT_TRUE(g.comp<BoxCollider>(std::string("Zones/") + zone).enabled());
    }
    EXPECT_EQ(g.comp<ChaseCamera>("drivecam").distance, 12.0f);
}

TEST_F(Zones, LeavingATunnelKeepsTheTunnelCamera) {
    g.script("1 enter Zones/TunnelIn bus\n"
             "3 enter Zones/Tunnelout bus\n"
             "5 enter Zones/TunnelIn bus\n");
    g.run_until(6);
    EXPECT_EQ(g.count("chasecam 11 2"), 1);
    EXPECT_EQ(g.comp<ChaseCamera>("drivecam").distance, 11.0f);
    EXPECT_EQ(g.comp<ChaseCamera>("drivecam").height, 2.0f);
}

TEST_F(Zones, EachArrivalAnnouncementIsItsOwnRunAndTheFirstEndSilencesTheSound) {
    g.script("1 enter Zones/arrivelsound bus\n"
             "3 enter Zones/arrivelsound bus\n");
    g.run_until(3);
    EXPECT_EQ(gameplay().running("arrivelsoundcall"), 2);
    g.run_until(10);
    EXPECT_DOUBLE_EQ(g.when("off arivalsound"), 5.0);
    EXPECT_EQ(g.count("off arivalsound"), 1);
    EXPECT_FALSE(g.on("arivalsound"));
    EXPECT_EQ(gameplay().running("arrivelsoundcall"), 0);
}

// The announcement and the mode-two cutscene both switch `amazingplace`: whichever step
// runs later decides.
TEST(SharedSlot, TheLaterStepOnAmazingplaceWins) {
    struct Case {
        const char* script;
        std::vector<std::string> amazingplace;  // its on/off lines, with times
    };
    const Case cases[] = {
        // The cutscene switches it on again after the announcement ended it.
        {"1 enter Zones/amzingplace bus\n2 enter Zones/lvl6cutseen3 mode2bus\n",
         {"1.000 on amazingplace", "4.000 off amazingplace", "5.000 on amazingplace", "13.000 off amazingplace"}},
        // The announcement ends it while the cutscene still shows it.
        {"1 enter Zones/lvl6cutseen3 mode2bus\n5 enter Zones/amzingplace bus\n",
         {"4.000 on amazingplace", "8.000 off amazingplace"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        TestGame g;
        test::drive_level(g, 5);
        g.script(c.script);
        g.run_until(20);
        std::vector<std::string> got;
        for (const auto& l : g.trace().lines())
            if (l.ends_with(" amazingplace")) got.push_back(l);
        EXPECT_EQ(got, c.amazingplace);
    }
}

}  // namespace
