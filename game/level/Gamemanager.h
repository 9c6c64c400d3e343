#pragma once
#include "engine/assets/Material.h"
#include "engine/assets/Texture.h"
#include "engine/content/Registry.h"
#include "engine/content/Slot.h"
#include "game/session/Session.h"

namespace velmora::game {

// The level manager of the driving scene "Gameplay": starts the selected level, plays
// its intro, runs the boarding ritual, pause and navigation, weather and respawns. Its
// slots are the shared vocabulary of the driving scene; other classes reach them
// through `session::Gamemanager::instac`. Gamemanager.cpp has the level start; the
// intros and skip, the boarding ritual, pause with navigation and weather, and the
// respawns with the passengers' drop are each in a file of their own (Gamemanager*.cpp).
class Gamemanager : public LevelManager, public session::Gamemanager {
public:
    using Script::start;
    static const char* kind_name() { return "Gamemanager"; }
    static void describe(ClassBuilder<Gamemanager>& d);

    // Its slots (LevelSlots) and process-wide state (session::Gamemanager) are declared
    // in game/session/Session.h, so other classes can reach them.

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
    void DropPassengers() override;
    void Wait() override;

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
    // The intros' two steps of their own: a cut of the intro camera (`to` on, `from` off,
    // held for `seconds`) and a spoken line (its panel, then its voice, on for `seconds`;
    // then both off, the one named by `ends` first).
    Sequence cut(const Slot& to, const Slot& from, double seconds);
    enum class Ends { PanelFirst, VoiceFirst };
    Sequence say(const Slot& panel, const Slot& voice, double seconds, Ends ends = Ends::PanelFirst);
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

}  // namespace velmora::game
