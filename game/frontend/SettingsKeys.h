#pragma once
#include <string>

namespace velmora::keys {

// Every stored-settings key of the front end, in one place.
//
//   "lock1".."lock12"  int    1 once level N-1 was finished (written by levellock)
//   "stars1".."stars12" int   the most stars level N-1 was finished with, 1 to 3 (levellock)
//   "PlayerName"       string first profile name (Mainmanue::Name_save)
//   "PlayerName1"      string second profile name
//   "Music"            float  chosen music volume (AudioSystem1)
//   "Music00"          float  1.0 once "Music" holds a chosen volume
//   "Sound"            float  chosen sound-effect volume
//   "Sound00"          float  1.0 once "Sound" holds a chosen volume
//   "control"          int    last control-scheme choice: 1 touch buttons, 0 steering wheel

inline constexpr const char* PlayerName = "PlayerName";
inline constexpr const char* PlayerName1 = "PlayerName1";
inline constexpr const char* Music = "Music";
inline constexpr const char* Music00 = "Music00";
inline constexpr const char* Sound = "Sound";
inline constexpr const char* Sound00 = "Sound00";
inline constexpr const char* control = "control";

// The completion flag of the n-th level (n from 1): "lock1" for level index 0.
inline std::string lock(int n) { return "lock" + std::to_string(n); }
// The best result of the n-th level in stars (n from 1): "stars1" for level index 0.
inline std::string stars(int n) { return "stars" + std::to_string(n); }

}  // namespace velmora::keys
