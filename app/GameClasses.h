#pragma once

namespace velmora {

class Registry;

// Every script class of the game, by folder.
void register_game_classes(Registry& r);

// The current selection's level index, set by the runner's --level before the first
// scene loads.
void set_selected_level(int level);

}  // namespace velmora
