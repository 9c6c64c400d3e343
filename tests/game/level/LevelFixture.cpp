/*
 * Parses the driving scene into a JSON document, edits it in memory and loads the result into a
 * test game, leaving the file on disk untouched. The editing helpers change the caller's document
 * in place, so they have to run before load_level turns it into text. The two lookups work on the
 * finished trace, whose lines hold a time, a space and the event text.
 */
#include "LevelFixture.h"

#include <fstream>
#include <sstream>

#include "game/ads/CallAds.h"
#include "game/frontend/Mainmanue.h"
#include "game/level/Gamemanager.h"

using namespace velmora::game;

namespace velmora::test {

nlohmann::json driving_fixture_json() {
    std::ifstream in(kDrivingFixture);
    std::stringstream ss;
    ss << in.rdbuf();
    return nlohmann::json::parse(ss.str());
}

// The reference points into the caller's document, so writes through it alter the scene, and it
// must not outlive that document.
nlohmann::json& manager_fields(nlohmann::json& scene) {
    for (auto& o : scene["objects"])
        if (o["name"] == "GameManager")
            for (auto& c : o["components"])
                if (c["type"] == "Gamemanager") return c;
    throw std::runtime_error("fixture without a Gamemanager");
}

void set_root_active(nlohmann::json& scene, const std::vector<std::string>& names, bool active) {
    for (const std::string& n : names) {
        bool found = false;
        for (auto& o : scene["objects"])
            if (o["name"] == n) {
                o["active"] = active;
                found = true;
            }
        // A misspelt name stops the test here instead of loading an unchanged scene.
        if (!found) throw std::runtime_error("fixture has no root " + n);
    }
}

void blank_ground(nlohmann::json& scene) {
    auto& assets = scene["assets"];
    assets["textures"]["blank"] = {{"checker", {{1, 1, 1}, {1, 1, 1}}}, {"size", 4}};
    // rfind with position 0 can match only at the start of the name: "floormat2" qualifies,
    // "oldfloormat" does not.
    for (auto& [name, m] : assets["materials"].items())
        if (name.rfind("floormat", 0) == 0) m["texture"] = "blank";
}

int line_index(TestGame& g, const std::string& prefix) {
    const auto& lines = g.trace().lines();
    for (std::size_t k = 0; k < lines.size(); ++k) {
        // The match begins just after the first space and need not end at a word: "on sound" finds
        // "102.000 on sound1".
        auto sp = lines[k].find(' ');
        if (sp != std::string::npos && lines[k].compare(sp + 1, prefix.size(), prefix) == 0) return int(k);
    }
    return -1;
}

double first_time_with_prefix(TestGame& g, const std::string& prefix, double from) {
    for (const std::string& l : g.trace().lines()) {
        auto sp = l.find(' ');
        double t = std::stod(l);
        if (t >= from && sp != std::string::npos && l.compare(sp + 1, prefix.size(), prefix) == 0) return t;
    }
    return -1;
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
