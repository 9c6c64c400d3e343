#pragma once
#include <string>
#include <vector>

#include "engine/audio/Pcm.h"

namespace velmora::audio {

// The game's sound effects, each synthesised from a few lines of signal processing:
// the bus (horn, starter, air-brake hiss, indicator, doors, crash), the interface
// (beeps, chimes, clicks), the world (rain, thunder, birds, crickets, traffic, animals,
// rocks) and applause. Mono, 44.1 kHz, not yet normalised. The same name always gives
// the same samples.
std::vector<std::string> effect_names();
// Whether the effect is a loop (its end joins its start).
bool effect_loops(const std::string& name);
// Throws std::invalid_argument for a name not in effect_names().
Pcm make_effect(const std::string& name);

}  // namespace velmora::audio
