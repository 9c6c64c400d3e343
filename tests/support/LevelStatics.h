#pragma once

namespace velmora::test {

// Resets the statics the level flow uses (selection, counters, flags, instances), so a
// test's level starts as the first level of a fresh game would.
void reset_level_statics(int levelno);

}  // namespace velmora::test
