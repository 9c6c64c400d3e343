#pragma once
#include "engine/content/Registry.h"
#include "engine/scene/Script.h"

namespace velmora::game {

// On the title scene: asks for the bottom-left banner and moves on to the main menu
// 5 seconds after its object starts.
class ImgShow1 : public Script {
public:
    using Script::start;
    static const char* kind_name() { return "ImgShow1"; }
    static void describe(ClassBuilder<ImgShow1>& d);

    void start() override;

private:
    Sequence to_menu();
};

}  // namespace velmora::game
