/*
 * Loads the shared driving scene into a TestGame, from its file or from JSON a test has edited,
 * after putting the static level state back so that nothing set by an earlier test carries over.
 */
#include "LevelFixture.h"

#include <fstream>
#include <sstream>

#include "ads/CallAds.h"
#include "frontend/Mainmanue.h"
#include "level/Gamemanager.h"

namespace velmora::test {

nlohmann::json driving_fixture_json() {
    std::ifstream in(kDrivingFixture);
    std::stringstream ss;
    ss << in.rdbuf();
    return nlohmann::json::parse(ss.str());
}

// The result refers into the caller's `scene`, so edits made through it are part of what
// load_level later dumps and loads; a scene without the component throws.
nlohmann::json& manager_fields(nlohmann::json& scene) {
    for (auto& o : scene["objects"])
        if (o["name"] == "GameManager")
            for (auto& c : o["components"])
                if (c["type"] == "Gamemanager") return c;
    throw std::runtime_error("fixture without a Gamemanager");
}

void reset_level_statics(int levelno) {
    Mainmanue::levelno = levelno;
    Mainmanue::i = 0;
    Mainmanue::controls = 0;
    Gamemanager::instac.set(nullptr);
    Gamemanager::P = 0;
    Gamemanager::P2 = 0;
    Gamemanager::modepanel1 = false;
    Gamemanager::profile = false;
    CallAds::instance.set(nullptr);
}

void load_level(TestGame& g, int levelno) {
    reset_level_statics(levelno);
    g.load_file(kDrivingFixture);
}

void load_level(TestGame& g, int levelno, const nlohmann::json& scene) {
    reset_level_statics(levelno);
    g.load_text(scene.dump());
}

}  // namespace velmora::test
