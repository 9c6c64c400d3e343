#pragma once
#include "engine/content/Registry.h"
#include "engine/scene/Script.h"

namespace velmora::game {

// Sits on a winning-end panel of the driving scene: when the panel shows, the current
// level is stored as completed ("lock1" for level index 0 .. "lock12" for 11), with the
// stars it earned when they beat the level's best ("stars1" .. "stars12").
class levellock : public Script {
public:
    static const char* kind_name() { return "levellock"; }
    static void describe(ClassBuilder<levellock>& d);

    void on_enable() override;
};

}  // namespace velmora::game
