#pragma once
// The shared driving scene, loaded for one level and put in the driving state the bus
// meets its zones in: the level manager's own intro stopped, the controls, the drive
// camera, the driving sounds and the mode's music on, both buses at driving drag.
// A few decoys join it: zones whose names only resemble the bus's zone names, and a solid
// "wall" that is not a fail object.
#include <fstream>
#include <initializer_list>
#include "engine/content/Json.h"
#include <sstream>
#include <string>

#include "game/ads/CallAds.h"
#include "game/frontend/Mainmanue.h"
#include "game/level/Gamemanager.h"
#include "engine/components/Rigidbody.h"
#include "support/TestGame.h"

using namespace velmora::game;

namespace velmora::test {

inline const char* const kDecoyZones[] = {"tunnelin", "TUNNELOUT", "Finish", "nowhere"};

inline std::string driving_scene_with_decoys() {
    using nlohmann::json;
    std::ifstream in(VELMORA_SOURCE_DIR "/tests/fixtures/driving/Gameplay.json");
    std::stringstream text;
    text << in.rdbuf();
    json scene = json::parse(text.str());
    for (auto& o : scene["objects"]) {
        if (o["name"] != "Zones") continue;
        for (const char* z : kDecoyZones)
            o["children"].push_back({{"name", z},
                                     {"position", {600, 0, 0}},
                                     {"components", json::array({{{"type", "BoxCollider"}, {"trigger", true}}})}});
    }
    scene["objects"].push_back({{"name", "wall"},
                                {"position", {600, 0, 100}},
                                {"components", json::array({{{"type", "MeshCollider"}, {"mesh", "cube"}}})}});
    return scene.dump();
}

inline void drive_level(TestGame& g, int levelno) {
    Mainmanue::levelno = levelno;
    Mainmanue::i = 0;
    Gamemanager::instac.set(nullptr);
    CallAds::instance.set(nullptr);
    g.load_text(driving_scene_with_decoys());
    g.comp<Gamemanager>("GameManager").stop_all_sequences();
    for (const char* o : {"playerbtn", "drivecam", "allsounds", "allsounds/child1", "mode3music", "nightsound", "mode2"})
        g.obj(o).on();
    for (const char* b : {"bus", "mode2bus"}) g.comp<Rigidbody>(b).set_drag(0.01f);
}

}  // namespace velmora::test
