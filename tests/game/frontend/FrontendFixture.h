#pragma once
// Shared by the front-end suites: the fixture content folder, the process-wide state
// the front end uses, and a facade for scenes loaded on their own.
#include <string>
#include <vector>

#include "game/ads/CallAds.h"
#include "game/frontend/Mainmanue.h"
#include "game/frontend/CameraButtons.h"
#include "game/level/Gamemanager.h"
#include "support/TestGame.h"

using namespace velmora::game;

namespace velmora::test {

// tests/fixtures/frontend: the start-up scenes, "Mainmanue" (twelve level entries),
// "levelsceen" (eleven) and a small "Gameplay" with the buses, cameras, winning panel and
// sounds the front end touches. Its level manager carries only the bus slots, so its
// level start registers it in `instac` and then stops with one fault line.
inline TestGame::Config fixture(int memory_mb = 4096, std::filesystem::path data_dir = {}) {
    TestGame::Config c;
    c.content_dir = VELMORA_SOURCE_DIR "/tests/fixtures/frontend";
    c.memory_mb = memory_mb;
    c.data_dir = std::move(data_dir);
    return c;
}

// Statics survive from one test to the next in one executable.
inline void reset_statics() {
    Mainmanue::levelno = 0;
    Mainmanue::i = 0;
    Mainmanue::controls = 0;
    Gamemanager::modepanel1 = false;
    Gamemanager::profile = false;
    Gamemanager::instac.set(nullptr);
    CallAds::instance.set(nullptr);
    camchang::C = 0;
    camchang1::C = 0;
}

// The facade, as the start-up ad scene leaves it behind.
inline void load_facade(TestGame& g) {
    g.load_text(R"({"format": "velmora-scene/1", "name": "Boot",
                    "objects": [{"name": "CallAds", "components": [{"type": "CallAds"}]}]})");
}

// The facade, then the scene `name` of the fixture content.
inline void load_with_ads(TestGame& g, const std::string& name) {
    load_facade(g);
    g.load_scene(name);
}

// The fault line the fixture's "Gameplay" is made to give: its level start stops at the
// level manager's first level slot (see fixture()).
inline int level_start_faults(const TestGame& g) { return g.errors_with("fault Gamemanager levels: "); }

// "Gameplay" of the fixture content (after the facade unless `alone`), with its level
// start's one fault line.
inline void load_gameplay(TestGame& g, bool alone = false) {
    const int before = level_start_faults(g);
    if (alone) g.load_scene("Gameplay");
    else load_with_ads(g, "Gameplay");
    EXPECT_EQ(level_start_faults(g), before + 1) << "the fixture's level start stops with one fault line";
}

// Trace events (without their times) that start with one of `prefixes`, in order.
inline std::vector<std::string> events(TestGame& g, const std::vector<std::string>& prefixes) {
    std::vector<std::string> out;
    for (const auto& line : g.trace().lines()) {
        std::string ev = line.substr(line.find(' ') + 1);
        for (const auto& p : prefixes)
            if (ev.rfind(p, 0) == 0) {
                out.push_back(ev);
                break;
            }
    }
    return out;
}

}  // namespace velmora::test
