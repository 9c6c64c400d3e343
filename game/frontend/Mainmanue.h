#pragma once
#include <string>

#include "engine/content/Registry.h"
#include "engine/content/Slot.h"
#include "engine/ui/Text.h"
#include "game/session/Session.h"

namespace velmora::game {

// The main menu of the scene "Mainmanue": profile with two player names, the menu,
// settings, mode and level choice, each panel change framed by an ad interlude; the
// control scheme, graphics quality, web links and quitting; the level display built
// from the stored completion flags, and the start of a level. Its statics `levelno`,
// `i` and `controls` are the current selection (game/session/Session.h).
class Mainmanue : public Script, public session::Mainmanue {
public:
    using Script::start;
    static const char* kind_name() { return "Mainmanue"; }
    static void describe(ClassBuilder<Mainmanue>& d);

    Ref<Text> Nametext;         // first name as typed
    std::string PlayerName;     // first name last saved
    Ref<Text> Nameholder;       // suggested first name
    Ref<Text> Menunameholder;   // menu label of the first name
    Ref<Text> Nametext1;        // second name as typed
    std::string PlayerName1;    // second name last saved
    Ref<Text> Nameholder1;      // suggested second name
    Ref<Text> Menunameholder1;  // menu label of the second name

    Slot Loadingpanal, comercialpnl, adslodingpnl, levelpnl, modepanel, manuepnl, setingpnl, profilepnl;
    SlotArray locklevels, completelevels, seletedlevels;

    void start() override;

    // Button operations.
    void Name_save();
    void playadd();
    void setingadd();
    void modeadd();
    void levelsbackadd();
    void btncontrol();
    void steeringcntrl();
    void quality();
    void Exit();
    void RateUs();
    void More();
    void PrivacyPolicy();
    void MoreGame();
    void ad();
    void levelfunction(int levelname);
    void unlocklevels();

    // Timed sequences, started by their own names.
    Sequence playaddcall();
    Sequence setingaddcall();
    Sequence modeaddcall();
    Sequence levelsbackaddcall();
    Sequence Loadingcall();

    // The quality level `quality` sets for a device with `memory_mb`; -1 leaves it as it is.
    static int menu_quality(int memory_mb);

private:
    Sequence interlude(Slot& destination);
    Sequence next_frame_then_show(Slot& panel);
};

}  // namespace velmora::game
