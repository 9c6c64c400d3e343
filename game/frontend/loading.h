#pragma once
#include "engine/content/Registry.h"
#include "engine/scene/Script.h"
#include "engine/content/Slot.h"

namespace velmora::game {

// The title scene "Splash": picks the graphics quality for the device, shows the title,
// asks for the first ads, then the privacy panel and the title music.
class loading : public Script {
public:
    using Script::start;
    static const char* kind_name() { return "loading"; }
    static void describe(ClassBuilder<loading>& d);

    Slot privcy;   // privacy panel, with the button that opens the policy page
    Slot music;    // title music; switching it on plays it
    Slot velmora;  // the title picture

    void start() override;
    void PrivacyPolicy();
    Sequence loadingcall();

    // Quality level for a device with `memory_mb` of memory: 0 up to 3 GB, else 2.
    static int startup_quality(int memory_mb) { return memory_mb <= 3072 ? 0 : 2; }
};

}  // namespace velmora::game
