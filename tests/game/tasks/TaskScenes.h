#pragma once
// Scenes for the task tests: the shared driving scene loaded for one level (with the
// zones of extra/tasks.json), and small object builders for scenes of their own.
#include <gtest/gtest.h>

#include <fstream>
#include "engine/content/Json.h"
#include <string>

#include "game/ads/CallAds.h"
#include "game/frontend/Mainmanue.h"
#include "game/level/Gamemanager.h"
#include "support/TestGame.h"

using namespace velmora::game;

namespace velmora::test {

using nlohmann::json;

inline json node(const std::string& name, bool active = true, json components = json::array(),
                 json children = json::array()) {
    return {{"name", name}, {"active", active}, {"components", components}, {"children", children}};
}

// The statics the driving code reads, back to a known start (they outlive each test's engine).
inline void reset_statics(int levelno) {
    Mainmanue::levelno = levelno;
    Mainmanue::i = 0;
    Gamemanager::instac.set(nullptr);
    Gamemanager::P = Gamemanager::P2 = 0;
    CallAds::instance.set(nullptr);
}

inline json driving_scene() {
    std::ifstream in(VELMORA_SOURCE_DIR "/tests/fixtures/driving/Gameplay.json");
    return json::parse(in);
}

// The component of kind `type` on the root object `name`.
inline json& component(json& scene, const std::string& name, const std::string& type) {
    for (auto& o : scene["objects"])
        if (o["name"] == name)
            for (auto& c : o["components"])
                if (c["type"] == type) return c;
    throw std::runtime_error("no " + type + " on " + name);
}

inline void load_driving(TestGame& g, int levelno, const json& scene) {
    reset_statics(levelno);
    g.load_text(scene.dump());
}

// The level's intro is over by 80 s in every level; then the player starts the engine and
// fastens the belt, and drives with the controls from 85 s on.
inline constexpr double kDriving = 90;
inline const char* kBoarding =
    "80 call GameManager Gamemanager.enginestrt\n"
    "85 call GameManager Gamemanager.seatbelt\n";

}  // namespace velmora::test
