/*
 * Holds the level manager's scene references as one X-macro list and turns that list into the
 * members of a struct. The list itself declares nothing: whoever expands it passes a two-parameter
 * macro as X, which receives a type and a name for each entry. The type names are looked up where
 * the expansion stands, so it belongs inside velmora::game, where LevelInfo and the engine types
 * can be written unqualified. The members are held by value, which is why the headers of their
 * types are included here. VELMORA_LEVEL_SLOTS stays defined for other users of this header, and
 * being a macro it ignores namespaces.
 */
#pragma once
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Texture.h"
#include "engine/components/Camera.h"
#include "engine/content/Slot.h"
#include "engine/ui/Text.h"
#include "game/session/LevelInfo.h"

// The level manager's slots, the shared vocabulary of the driving scene "Gameplay":
// X(type, name) for each, in the order the scene lists them. This one list declares the
// members (LevelSlots below) and names them for the scene loader (Gamemanager::describe);
// tools/make_driving_fixture.py reads it to build the driving scene.
#define VELMORA_LEVEL_SLOTS(X) \
    X(SlotArray, levels) X(SlotArray, startposition) X(SlotArray, bus) \
    X(Slot, mode2bus) \
    X(std::vector<LevelInfo>, offroadModeLevelInfo) \
    X(Ref<Text>, Leveltext) \
    X(Slot, flag) X(Slot, reversebtnlvl6) X(Slot, reversebtn12) X(Slot, directonlite) X(Slot, mode1) \
    X(Slot, mission) \
    X(Slot, mode2) X(Slot, cammode1) X(Slot, cammode2) X(Slot, damybus) X(Slot, damybus26lvl) \
    X(Slot, buslvl2) \
    X(Slot, buspassengers) X(Slot, buspassengers2) X(Slot, bus1) X(Slot, bus2) X(Slot, bustationdoor) \
    X(Slot, bustationdoor2) \
    X(Slot, lvl6fistpick) X(Slot, lvl11picpoin) X(Slot, pickpoint) X(Slot, strtjourney) \
    X(Slot, strtjourneypnl) X(Slot, lvl3arow) \
    X(Slot, arowlvl5) X(Slot, waypoints) X(Slot, waypoints1) X(Slot, waypoints2) X(Slot, waypoints3) \
    X(Slot, waypoints4) \
    X(Slot, passengers) X(Slot, lvl5passenger) X(Slot, lvl6passenger) X(Slot, lvl6passenger1) \
    X(Slot, lvl6passenger2) X(Slot, lvl6passenger3) \
    X(Slot, lvl9passenger1) X(Slot, lvl11passenger) X(Slot, lvl12passenger) X(Slot, lvl6chkpoints) \
    X(Slot, lvl7chkpoints) X(Slot, lvl8chkpoints) \
    X(Slot, lvl9chkpoints) X(Slot, lvl11chkpoints) X(Slot, lvl12chkpoints) X(Slot, reachdestination) \
    X(Slot, congsound) X(Slot, seatbeltsound) \
    X(Slot, doorclosed) X(Slot, doorclosed1) X(Slot, dooropn) X(Slot, dooropnsound1) \
    X(Slot, BlackScreen) X(Slot, lvl1arow) \
    X(Slot, lvl2arow) X(Slot, arowlvl4) X(Slot, finishlel1) X(Slot, finishlel2) X(Slot, lvl2seen4) \
    X(Slot, lvl10chk) \
    X(Slot, lvl5cutseen) X(Slot, lvl5cutseen2) X(Slot, lvl5hotball) X(Slot, fireeffect) \
    X(Slot, landsliding) X(Slot, treefall) \
    X(Slot, treefallpoint) X(Slot, villagesceen) X(Slot, roadblock) X(Slot, crowd) X(Slot, traffic4) \
    X(Slot, TRAFFIC) \
    X(Ref<Camera>, mcamera) \
    X(Slot, drivecam) X(Slot, lelcam1) X(Slot, lvecam2) X(Slot, lvlcam3) X(Slot, lvelcam4) \
    X(Slot, lvlcam5) \
    X(Slot, lvlcam6) X(Slot, lvl2cam2) X(Slot, lvl6strtcam) X(Slot, lvl11cam1) X(Slot, lvl2cam3) \
    X(Slot, lvl5cutseencam) \
    X(Slot, lvl6cutseencam) X(Slot, lvl6cutssencam2) X(Slot, lvl6cutseen3cam) X(Slot, lvl6camgirlboye) \
    X(Slot, lvl8anicam) X(Slot, lvl9anicam) \
    X(Slot, lvl9cam2) X(Slot, lvl10cam) X(Slot, lvl10cam2) X(Slot, lvl11cam) X(Slot, pick1cam) \
    X(Slot, pick1cam2) \
    X(Slot, seen1) X(Slot, seen2) X(Slot, seen3) X(Slot, seen4) X(Slot, lvl2cutseen) X(Slot, cutseen2) \
    X(Slot, CUTSEEN3) X(Slot, lvl4cutseen) X(Slot, lvl4cutseen2) X(Slot, lvl11cutseen) X(Slot, lvl1pnl1) \
    X(Slot, lvl1pnl2) \
    X(Slot, lvl1pnl3) X(Slot, lvl1pnl4) X(Slot, lvl1pnl5) X(Slot, lvl1pnl6) X(Slot, lvl1pnl7) \
    X(Slot, pnl8) \
    X(Slot, pnl9) X(Slot, wi8pnl) X(Slot, lvl2pnl1) X(Slot, lvl2pnl2) X(Slot, lvl4pnl) X(Slot, lvl4pnl2) \
    X(Slot, fillerbar) X(Slot, hellosir) X(Slot, hisir) X(Slot, orderdbus) X(Slot, showroom) \
    X(Slot, justcome) \
    X(Slot, likethebus) X(Slot, itssame) X(Slot, ringingsound) X(Slot, waitingsound) X(Slot, fewmoments) \
    X(Slot, puncture) \
    X(Slot, okay) X(Slot, busoutofcontrol) X(Slot, dontpanic) X(Slot, petrolneed) X(Slot, filltank) \
    X(Slot, instructionpnllvl1) \
    X(Slot, instructionpnllvl2) X(Slot, instructionpnllvl3) X(Slot, instructionpnllvl4) X(Slot, fastbtn) \
    X(Slot, playerbtn) X(Slot, panalplayerbtn) \
    X(Slot, seatbeltbtn) X(Slot, gobtn) X(Slot, timerclock) X(Slot, sound1) X(Slot, sound2) \
    X(Slot, sound3) \
    X(Slot, timersound) X(Slot, pausepanal) X(Slot, splashpnl) X(Slot, loading) X(Slot, failpanal) \
    X(Slot, victorypanal) \
    X(Slot, completepnal2) X(Slot, comercialpnl) X(Slot, comercialpnl2) X(Slot, newcomercialpnl) \
    X(Slot, daybtn) X(Slot, daybtn2) \
    X(Slot, nightmusicon) X(Slot, nightmusicoff) X(Slot, othermodemusicon) X(Slot, othermodemusicoff) \
    X(Slot, brisvane) X(Slot, brisvanepnl) \
    X(Slot, passangerwaitin) X(Slot, dontstopbus) X(Slot, horrible) X(Slot, amazingplace) \
    X(Slot, amazingview) X(Slot, lookingwowsound) \
    X(Slot, animalsound) X(Slot, stonesound) X(Slot, sabzisound) X(Slot, arivalsound) X(Slot, oyebhai) \
    X(Slot, busdatalvl3) \
    X(Slot, man1) X(Slot, man2) X(Slot, man3) X(Slot, stopbus) X(Slot, allsounds) X(Slot, gameplaymusic) \
    X(Slot, gameplaymusic2) \
    X(SlotArray, bgmusic) \
    X(Slot, nightmusic) X(Slot, mode3music) X(Slot, nightsound) X(Slot, winsound) X(Slot, clap) \
    X(Slot, losssound) \
    X(Slot, rainsrted) X(Slot, snowfallstrted) X(Slot, beautifulweather) \
    X(AssetRef<Material>, floormat) X(AssetRef<Material>, floormat1) X(AssetRef<Material>, floormat2) \
    X(AssetRef<Material>, floormat3) X(AssetRef<Material>, floormat4) X(AssetRef<Material>, floormat5) \
    X(AssetRef<Material>, floormat6) X(AssetRef<Material>, floormat7) X(AssetRef<Material>, floormat8) \
    X(AssetRef<Material>, floormat9) X(AssetRef<Material>, floormat10) X(AssetRef<Material>, floormat11) \
    X(AssetRef<Material>, floormat12) \
    X(AssetArray<Texture>, floortextures) X(AssetArray<Texture>, floortextures1) \
    X(AssetArray<Texture>, floortextures2) X(AssetArray<Texture>, floortextures3) \
    X(AssetArray<Texture>, floortextures4) X(AssetArray<Texture>, floortextures5) \
    X(AssetArray<Texture>, floortextures6) X(AssetArray<Texture>, floortextures7) \
    X(AssetArray<Texture>, floortextures8) X(AssetArray<Texture>, floortextures9) \
    X(AssetArray<Texture>, floortextures10) X(AssetArray<Texture>, floortextures11) \
    X(AssetArray<Texture>, floortextures12) \
    X(AssetRef<Material>, darksky) X(AssetRef<Material>, nightsky) X(AssetRef<Material>, dayskybox) \
    X(AssetRef<Material>, dayskybox2) \
    X(Slot, cityenvironmentcityday) X(Slot, cityenvironmentcitynight) \
    X(SlotArray, pos) X(SlotArray, pos2)

namespace velmora::game {

// The members are public, and LevelManager inherits them, so its methods can write `bus` or
// `pausepanal` without a qualifier. To add a slot, add one X entry to the list; no separate
// declaration is needed here. Renaming an entry changes both the C++ member and the name given to
// the scene loader, so the scene data has to follow. Each name may appear once, since a repeat
// would declare the same member twice and fail to compile; names that differ only in case count as
// different. Entry order is also member order, and so the order of construction.
struct LevelSlots {
// Turns one entry into one declaration: X(SlotArray, bus) becomes `SlotArray bus;` and
// X(Ref<Text>, Leveltext) becomes `Ref<Text> Leveltext;`. The preprocessor splits arguments at
// commas even inside angle brackets, so a type such as std::map<int, Slot> would arrive as two
// arguments and break the expansion; give such a type an alias first. The macro is needed only for
// the next line and is undefined right after it.
#define VELMORA_DECLARE_SLOT(type, name) type name;
    // Expands to all the members on one logical line, so a compile error in any entry is reported
    // here. In the list, every line but the last must end in its backslash, with nothing after it.
    // A // comment between entries would swallow the rest of the list, because lines are joined
    // before comments are removed.
    VELMORA_LEVEL_SLOTS(VELMORA_DECLARE_SLOT)
#undef VELMORA_DECLARE_SLOT
};

}  // namespace velmora::game
