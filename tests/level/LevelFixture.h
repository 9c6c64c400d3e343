#pragma once
// The shared driving-scene fixture, loaded for one level with the process-wide state
// the level flow reads put back to a known start.
#include <nlohmann/json.hpp>
#include <string>

#include "support/TestGame.h"

namespace velmora::test {

inline constexpr const char* kDrivingFixture = VELMORA_SOURCE_DIR "/tests/fixtures/driving/Gameplay.json";

// The fixture as JSON, for tests that change a detail before loading it.
nlohmann::json driving_fixture_json();
// The Gamemanager component of the fixture's "GameManager" object.
nlohmann::json& manager_fields(nlohmann::json& scene);

// Resets the statics the level flow uses (selection, counters, flags, instances).
void reset_level_statics(int levelno);

// Loads the fixture for `levelno` (statics reset first); `scene` overrides the file.
void load_level(TestGame& g, int levelno);
void load_level(TestGame& g, int levelno, const nlohmann::json& scene);

}  // namespace velmora::test
