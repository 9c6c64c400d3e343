#pragma once
// The shared driving-scene fixture, loaded for one level with the process-wide state
// the level flow reads put back to a known start.
#include "engine/content/Json.h"
#include <string>
#include <vector>

#include "support/LevelStatics.h"
#include "support/TestGame.h"

namespace velmora::test {

inline constexpr const char* kDrivingFixture = VELMORA_SOURCE_DIR "/tests/fixtures/driving/Gameplay.json";

// The fixture as JSON, for tests that change a detail before loading it.
nlohmann::json driving_fixture_json();
// The Gamemanager component of the fixture's "GameManager" object.
nlohmann::json& manager_fields(nlohmann::json& scene);

// Switches root objects on (or off) in the scene file, as a scene's content would have them.
void set_root_active(nlohmann::json& scene, const std::vector<std::string>& names, bool active = true);
// Gives every ground material a texture of none of the arrays, so that every draw shows
// in the trace as a "texture" line.
void blank_ground(nlohmann::json& scene);

// Trace lookups by the start of the event text: the time of the first such line at or
// after `from` (negative if none), and the index of the first among all lines (-1 if none).
double first_time_with_prefix(TestGame& g, const std::string& prefix, double from = -1);
int line_index(TestGame& g, const std::string& prefix);

// Loads the fixture for `levelno` (statics reset first); `scene` overrides the file.
void load_level(TestGame& g, int levelno);
void load_level(TestGame& g, int levelno, const nlohmann::json& scene);

}  // namespace velmora::test
