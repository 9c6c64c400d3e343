#pragma once
#include <cstdint>
#include <vector>

#include "game/level/LevelInfo.h"
#include "engine/components/Camera.h"
#include "engine/assets/Material.h"
#include "engine/content/Registry.h"
#include "engine/scene/Script.h"
#include "engine/content/Slot.h"
#include "engine/ui/Text.h"
#include "engine/assets/Texture.h"

namespace velmora {

// The level manager of the driving scene "Gameplay": starts the selected level, plays
// its intro, runs the boarding ritual, pause and navigation, weather and respawns. Its
// slots are the shared vocabulary of the driving scene; other classes reach them
// through `instac`.
class Gamemanager : public Script {
public:
    using Script::start;
    static const char* kind_name() { return "Gamemanager"; }
    static void describe(ClassBuilder<Gamemanager>& d);

    // Process-wide; they survive scene loads and nothing resets them.
    static Ref<Gamemanager> instac;
    static std::int32_t P, P2;
    static bool modepanel1, profile;

    // Slots, filled by the scene content.
    SlotArray levels, startposition, bus;
    Slot mode2bus;
    std::vector<LevelInfo> offroadModeLevelInfo;
    Ref<Text> Leveltext;
    Slot flag, reversebtnlvl6, reversebtn12, directonlite, mode1, mission;
    Slot mode2, cammode1, cammode2, damybus, damybus26lvl, buslvl2;
    Slot buspassengers, buspassengers2, bus1, bus2, bustationdoor, bustationdoor2;
    Slot lvl6fistpick, lvl11picpoin, pickpoint, strtjourney, strtjourneypnl, lvl3arow;
    Slot arowlvl5, waypoints, waypoints1, waypoints2, waypoints3, waypoints4;
    Slot passengers, lvl5passenger, lvl6passenger, lvl6passenger1, lvl6passenger2, lvl6passenger3;
    Slot lvl9passenger1, lvl11passenger, lvl12passenger, lvl6chkpoints, lvl7chkpoints, lvl8chkpoints;
    Slot lvl9chkpoints, lvl11chkpoints, lvl12chkpoints, reachdestination, congsound, seatbeltsound;
    Slot doorclosed, doorclosed1, dooropn, dooropnsound1, BlackScreen, lvl1arow;
    Slot lvl2arow, arowlvl4, finishlel1, finishlel2, lvl2seen4, lvl10chk;
    Slot lvl5cutseen, lvl5cutseen2, lvl5hotball, fireeffect, landsliding, treefall;
    Slot treefallpoint, villagesceen, roadblock, crowd, traffic4, TRAFFIC;
    Ref<Camera> mcamera;
    Slot drivecam, lelcam1, lvecam2, lvlcam3, lvelcam4, lvlcam5;
    Slot lvlcam6, lvl2cam2, lvl6strtcam, lvl11cam1, lvl2cam3, lvl5cutseencam;
    Slot lvl6cutseencam, lvl6cutssencam2, lvl6cutseen3cam, lvl6camgirlboye, lvl8anicam, lvl9anicam;
    Slot lvl9cam2, lvl10cam, lvl10cam2, lvl11cam, pick1cam, pick1cam2;
    Slot seen1, seen2, seen3, seen4, lvl2cutseen, cutseen2;
    Slot CUTSEEN3, lvl4cutseen, lvl4cutseen2, lvl11cutseen, lvl1pnl1, lvl1pnl2;
    Slot lvl1pnl3, lvl1pnl4, lvl1pnl5, lvl1pnl6, lvl1pnl7, pnl8;
    Slot pnl9, wi8pnl, lvl2pnl1, lvl2pnl2, lvl4pnl, lvl4pnl2;
    Slot fillerbar, hellosir, hisir, orderdbus, showroom, justcome;
    Slot likethebus, itssame, ringingsound, waitingsound, fewmoments, puncture;
    Slot okay, busoutofcontrol, dontpanic, petrolneed, filltank, instructionpnllvl1;
    Slot instructionpnllvl2, instructionpnllvl3, instructionpnllvl4, fastbtn, playerbtn, panalplayerbtn;
    Slot seatbeltbtn, gobtn, timerclock, sound1, sound2, sound3;
    Slot timersound, pausepanal, splashpnl, loading, failpanal, victorypanal;
    Slot completepnal2, comercialpnl, comercialpnl2, newcomercialpnl, daybtn, daybtn2;
    Slot nightmusicon, nightmusicoff, othermodemusicon, othermodemusicoff, brisvane, brisvanepnl;
    Slot passangerwaitin, dontstopbus, horrible, amazingplace, amazingview, lookingwowsound;
    Slot animalsound, stonesound, sabzisound, arivalsound, oyebhai, busdatalvl3;
    Slot man1, man2, man3, stopbus, allsounds, gameplaymusic;
    Slot gameplaymusic2;
    SlotArray bgmusic;
    Slot nightmusic, mode3music, nightsound, winsound, clap, losssound;
    Slot rainsrted, snowfallstrted, beautifulweather;
    AssetRef<Material> floormat, floormat1, floormat2, floormat3, floormat4, floormat5;
    AssetRef<Material> floormat6, floormat7, floormat8, floormat9, floormat10, floormat11;
    AssetRef<Material> floormat12;
    AssetArray<Texture> floortextures, floortextures1, floortextures2, floortextures3, floortextures4, floortextures5;
    AssetArray<Texture> floortextures6, floortextures7, floortextures8, floortextures9, floortextures10, floortextures11;
    AssetArray<Texture> floortextures12;
    AssetRef<Material> darksky, nightsky, dayskybox, dayskybox2;
    Slot cityenvironmentcityday, cityenvironmentcitynight;
    SlotArray pos, pos2;

    void start() override;

    // Button operations.
    void skip();
    void enginestrt();
    void seatbelt();
    void pause();
    void resume();
    void Restart();
    void home();
    void next();
    void rain();
    void snow();
    void night();
    void day();
    void day2();
    void postions();
    void postionsm_call();
    void postions2();
    void postionsm2_call();
    void DropPassengers();
    void Wait();

    // Timed sequences, started by their own names (DropPassengersWait by value).
    Sequence levelscene();
    Sequence skipcall();
    Sequence enginestrtcall();
    Sequence seatbeltcall();
    Sequence pausecall();
    Sequence Homecall();
    Sequence Restartcall();
    Sequence nextcall();
    Sequence raincall();
    Sequence snowcall();
    Sequence nightcall();
    Sequence musiccall();
    Sequence positioncall();
    Sequence position2call();
    Sequence DropPassengersWait();

    // The selected first-mode bus: entry `i` of `bus`.
    Object& selected_bus() const;

private:
    // The intro blocks of "levelscene", one per level or group of levels.
    Sequence intro_level0();
    Sequence intro_level1();
    Sequence intro_level2();
    Sequence intro_level3();
    Sequence intro_level4();
    Sequence intro_level5();
    Sequence intro_direct_second_mode();
    Sequence intro_level10();
    // The hand-over to driving that ends every intro and skip: the chase camera at
    // distance / height, the bus (switched on too in the first mode) with its child 1
    // shown for 3 s, then `panel`.
    Sequence handover(bool first_mode, float distance, float height, const Slot& panel);
    // One respawn of `mode2bus` at entry k of `points`, after an ad break.
    Sequence respawn(const SlotArray& points, int k);
    // Scene start of the levels 5 to 11.
    void second_mode_setup();
    // Gives `material` a texture drawn uniformly from `textures`.
    static void draw_ground(const AssetRef<Material>& material, const AssetArray<Texture>& textures);
    static void set_skybox(const AssetRef<Material>& sky);
    static void set_chase_camera(float distance, float height);
    // The camera component on child 0 of child 0 of `drivecam`.
    Camera& chase_camera_camera() const;
};

}  // namespace velmora
