/*
 * Ties the level script to its content and publishes the running instance. describe() binds names
 * in three groups: fields, ops that are plain methods returning nothing, and sequences that are
 * coroutines. start() stores the started object in the static instac, so instac has no target from
 * this file before then. selected_bus() joins the script's own bus slots to an index kept outside
 * it, in Mainmanue::i.
 */
#include "level/Gamemanager.h"

#include "frontend/Mainmanue.h"
#include "platform/Engine.h"
#include "platform/FieldTraits.h"

namespace velmora {

// The lambda runs once, during static initialization, because the Ref needs a call on its meta
// before it is stored. It only labels the reference with its class and member name; the target
// comes from start(). Static initializers in other source files must not count on the label, as
// the order between files is not fixed.
Ref<Gamemanager> Gamemanager::instac = [] {
    Ref<Gamemanager> r;
    r.meta.set("Gamemanager", "instac");
    return r;
}();
// These four belong to the class and not to an instance, so their values outlive the object and
// the scene it came from. They have constant initial values and are therefore ready before any
// code runs.
std::int32_t Gamemanager::P = 0;
std::int32_t Gamemanager::P2 = 0;
bool Gamemanager::modepanel1 = false;
bool Gamemanager::profile = false;

// Pairs each name with a pointer to the member it fills. The compiler checks the pointer but not
// the string, so a typing error in the string still builds and simply binds a different name.
// Strings here match their members letter for letter, odd spellings and capitals included; if a
// member is renamed, keep its string unless the content that uses it changes too. The static
// members are not bound, so they are set from code.
void Gamemanager::describe(ClassBuilder<Gamemanager>& d) {
    d.field("levels", &Gamemanager::levels);
    d.field("startposition", &Gamemanager::startposition);
    // The order of the entries matters: selected_bus() picks from this array by number, so moving
    // an entry changes which bus a given Mainmanue::i selects.
    d.field("bus", &Gamemanager::bus);
    d.field("mode2bus", &Gamemanager::mode2bus);
    d.field("offroadModeLevelInfo", &Gamemanager::offroadModeLevelInfo);
    d.field("Leveltext", &Gamemanager::Leveltext);
    d.field("flag", &Gamemanager::flag);
    d.field("reversebtnlvl6", &Gamemanager::reversebtnlvl6);
    d.field("reversebtn12", &Gamemanager::reversebtn12);
    d.field("directonlite", &Gamemanager::directonlite);
    d.field("mode1", &Gamemanager::mode1);
    d.field("mission", &Gamemanager::mission);
    d.field("mode2", &Gamemanager::mode2);
    d.field("cammode1", &Gamemanager::cammode1);
    d.field("cammode2", &Gamemanager::cammode2);
    d.field("damybus", &Gamemanager::damybus);
    d.field("damybus26lvl", &Gamemanager::damybus26lvl);
    d.field("buslvl2", &Gamemanager::buslvl2);
    d.field("buspassengers", &Gamemanager::buspassengers);
    d.field("buspassengers2", &Gamemanager::buspassengers2);
    d.field("bus1", &Gamemanager::bus1);
    d.field("bus2", &Gamemanager::bus2);
    d.field("bustationdoor", &Gamemanager::bustationdoor);
    d.field("bustationdoor2", &Gamemanager::bustationdoor2);
    d.field("lvl6fistpick", &Gamemanager::lvl6fistpick);
    d.field("lvl11picpoin", &Gamemanager::lvl11picpoin);
    d.field("pickpoint", &Gamemanager::pickpoint);
    d.field("strtjourney", &Gamemanager::strtjourney);
    d.field("strtjourneypnl", &Gamemanager::strtjourneypnl);
    // Arrow names follow two patterns: lvl1arow, lvl2arow and lvl3arow, but arowlvl4 and arowlvl5.
    // A name therefore can't be built from the level number alone.
    d.field("lvl3arow", &Gamemanager::lvl3arow);
    d.field("arowlvl5", &Gamemanager::arowlvl5);
    // The first of these five has no number, so suffix 4 marks the fifth member, not the fourth.
    d.field("waypoints", &Gamemanager::waypoints);
    d.field("waypoints1", &Gamemanager::waypoints1);
    d.field("waypoints2", &Gamemanager::waypoints2);
    d.field("waypoints3", &Gamemanager::waypoints3);
    d.field("waypoints4", &Gamemanager::waypoints4);
    d.field("passengers", &Gamemanager::passengers);
    d.field("lvl5passenger", &Gamemanager::lvl5passenger);
    // The lvl6passenger family starts without a number and goes on to 3, four members in all.
    // Level 9 has only the numbered form, lvl9passenger1, so lvl9passenger is not a bound name.
    d.field("lvl6passenger", &Gamemanager::lvl6passenger);
    d.field("lvl6passenger1", &Gamemanager::lvl6passenger1);
    d.field("lvl6passenger2", &Gamemanager::lvl6passenger2);
    d.field("lvl6passenger3", &Gamemanager::lvl6passenger3);
    d.field("lvl9passenger1", &Gamemanager::lvl9passenger1);
    d.field("lvl11passenger", &Gamemanager::lvl11passenger);
    d.field("lvl12passenger", &Gamemanager::lvl12passenger);
    // The chkpoints names cover 6 to 9, 11 and 12. There is no lvl10chkpoints; the name with a 10
    // in it is lvl10chk, further down.
    d.field("lvl6chkpoints", &Gamemanager::lvl6chkpoints);
    d.field("lvl7chkpoints", &Gamemanager::lvl7chkpoints);
    d.field("lvl8chkpoints", &Gamemanager::lvl8chkpoints);
    d.field("lvl9chkpoints", &Gamemanager::lvl9chkpoints);
    d.field("lvl11chkpoints", &Gamemanager::lvl11chkpoints);
    d.field("lvl12chkpoints", &Gamemanager::lvl12chkpoints);
    d.field("reachdestination", &Gamemanager::reachdestination);
    d.field("congsound", &Gamemanager::congsound);
    d.field("seatbeltsound", &Gamemanager::seatbeltsound);
    // The second closing name just adds a 1, while the second opening name is dooropnsound1 and
    // not dooropn1.
    d.field("doorclosed", &Gamemanager::doorclosed);
    d.field("doorclosed1", &Gamemanager::doorclosed1);
    d.field("dooropn", &Gamemanager::dooropn);
    d.field("dooropnsound1", &Gamemanager::dooropnsound1);
    d.field("BlackScreen", &Gamemanager::BlackScreen);
    d.field("lvl1arow", &Gamemanager::lvl1arow);
    d.field("lvl2arow", &Gamemanager::lvl2arow);
    d.field("arowlvl4", &Gamemanager::arowlvl4);
    d.field("finishlel1", &Gamemanager::finishlel1);
    d.field("finishlel2", &Gamemanager::finishlel2);
    d.field("lvl2seen4", &Gamemanager::lvl2seen4);
    d.field("lvl10chk", &Gamemanager::lvl10chk);
    d.field("lvl5cutseen", &Gamemanager::lvl5cutseen);
    d.field("lvl5cutseen2", &Gamemanager::lvl5cutseen2);
    d.field("lvl5hotball", &Gamemanager::lvl5hotball);
    d.field("fireeffect", &Gamemanager::fireeffect);
    d.field("landsliding", &Gamemanager::landsliding);
    d.field("treefall", &Gamemanager::treefall);
    d.field("treefallpoint", &Gamemanager::treefallpoint);
    d.field("villagesceen", &Gamemanager::villagesceen);
    d.field("roadblock", &Gamemanager::roadblock);
    d.field("crowd", &Gamemanager::crowd);
    d.field("traffic4", &Gamemanager::traffic4);
    d.field("TRAFFIC", &Gamemanager::TRAFFIC);
    d.field("mcamera", &Gamemanager::mcamera);
    d.field("drivecam", &Gamemanager::drivecam);
    // The prefix is spelled in four ways across these six cameras: lelcam1, lvecam2, lvlcam3,
    // lvelcam4, lvlcam5 and lvlcam6. Copy the names instead of deriving them; lvlcam2 does not
    // exist, and lvl2cam2 is a separate member.
    d.field("lelcam1", &Gamemanager::lelcam1);
    d.field("lvecam2", &Gamemanager::lvecam2);
    d.field("lvlcam3", &Gamemanager::lvlcam3);
    d.field("lvelcam4", &Gamemanager::lvelcam4);
    d.field("lvlcam5", &Gamemanager::lvlcam5);
    d.field("lvlcam6", &Gamemanager::lvlcam6);
    d.field("lvl2cam2", &Gamemanager::lvl2cam2);
    d.field("lvl6strtcam", &Gamemanager::lvl6strtcam);
    d.field("lvl11cam1", &Gamemanager::lvl11cam1);
    d.field("lvl2cam3", &Gamemanager::lvl2cam3);
    d.field("lvl5cutseencam", &Gamemanager::lvl5cutseencam);
    d.field("lvl6cutseencam", &Gamemanager::lvl6cutseencam);
    d.field("lvl6cutssencam2", &Gamemanager::lvl6cutssencam2);
    d.field("lvl6cutseen3cam", &Gamemanager::lvl6cutseen3cam);
    d.field("lvl6camgirlboye", &Gamemanager::lvl6camgirlboye);
    d.field("lvl8anicam", &Gamemanager::lvl8anicam);
    d.field("lvl9anicam", &Gamemanager::lvl9anicam);
    d.field("lvl9cam2", &Gamemanager::lvl9cam2);
    d.field("lvl10cam", &Gamemanager::lvl10cam);
    d.field("lvl10cam2", &Gamemanager::lvl10cam2);
    d.field("lvl11cam", &Gamemanager::lvl11cam);
    d.field("pick1cam", &Gamemanager::pick1cam);
    d.field("pick1cam2", &Gamemanager::pick1cam2);
    d.field("seen1", &Gamemanager::seen1);
    d.field("seen2", &Gamemanager::seen2);
    d.field("seen3", &Gamemanager::seen3);
    d.field("seen4", &Gamemanager::seen4);
    // These three share no common prefix or case: lvl2cutseen, cutseen2, CUTSEEN3. C++ names are
    // case-sensitive, so cutseen3 would not compile as a member.
    d.field("lvl2cutseen", &Gamemanager::lvl2cutseen);
    d.field("cutseen2", &Gamemanager::cutseen2);
    d.field("CUTSEEN3", &Gamemanager::CUTSEEN3);
    d.field("lvl4cutseen", &Gamemanager::lvl4cutseen);
    d.field("lvl4cutseen2", &Gamemanager::lvl4cutseen2);
    d.field("lvl11cutseen", &Gamemanager::lvl11cutseen);
    // The lvl1 prefix stops after lvl1pnl7; the names that carry on the count are pnl8 and pnl9.
    d.field("lvl1pnl1", &Gamemanager::lvl1pnl1);
    d.field("lvl1pnl2", &Gamemanager::lvl1pnl2);
    d.field("lvl1pnl3", &Gamemanager::lvl1pnl3);
    d.field("lvl1pnl4", &Gamemanager::lvl1pnl4);
    d.field("lvl1pnl5", &Gamemanager::lvl1pnl5);
    d.field("lvl1pnl6", &Gamemanager::lvl1pnl6);
    d.field("lvl1pnl7", &Gamemanager::lvl1pnl7);
    d.field("pnl8", &Gamemanager::pnl8);
    d.field("pnl9", &Gamemanager::pnl9);
    d.field("wi8pnl", &Gamemanager::wi8pnl);
    d.field("lvl2pnl1", &Gamemanager::lvl2pnl1);
    d.field("lvl2pnl2", &Gamemanager::lvl2pnl2);
    d.field("lvl4pnl", &Gamemanager::lvl4pnl);
    d.field("lvl4pnl2", &Gamemanager::lvl4pnl2);
    d.field("fillerbar", &Gamemanager::fillerbar);
    d.field("hellosir", &Gamemanager::hellosir);
    d.field("hisir", &Gamemanager::hisir);
    d.field("orderdbus", &Gamemanager::orderdbus);
    d.field("showroom", &Gamemanager::showroom);
    d.field("justcome", &Gamemanager::justcome);
    d.field("likethebus", &Gamemanager::likethebus);
    d.field("itssame", &Gamemanager::itssame);
    d.field("ringingsound", &Gamemanager::ringingsound);
    d.field("waitingsound", &Gamemanager::waitingsound);
    d.field("fewmoments", &Gamemanager::fewmoments);
    d.field("puncture", &Gamemanager::puncture);
    d.field("okay", &Gamemanager::okay);
    d.field("busoutofcontrol", &Gamemanager::busoutofcontrol);
    d.field("dontpanic", &Gamemanager::dontpanic);
    d.field("petrolneed", &Gamemanager::petrolneed);
    d.field("filltank", &Gamemanager::filltank);
    d.field("instructionpnllvl1", &Gamemanager::instructionpnllvl1);
    d.field("instructionpnllvl2", &Gamemanager::instructionpnllvl2);
    d.field("instructionpnllvl3", &Gamemanager::instructionpnllvl3);
    d.field("instructionpnllvl4", &Gamemanager::instructionpnllvl4);
    d.field("fastbtn", &Gamemanager::fastbtn);
    d.field("playerbtn", &Gamemanager::playerbtn);
    d.field("panalplayerbtn", &Gamemanager::panalplayerbtn);
    d.field("seatbeltbtn", &Gamemanager::seatbeltbtn);
    d.field("gobtn", &Gamemanager::gobtn);
    d.field("timerclock", &Gamemanager::timerclock);
    d.field("sound1", &Gamemanager::sound1);
    d.field("sound2", &Gamemanager::sound2);
    d.field("sound3", &Gamemanager::sound3);
    d.field("timersound", &Gamemanager::timersound);
    d.field("pausepanal", &Gamemanager::pausepanal);
    d.field("splashpnl", &Gamemanager::splashpnl);
    d.field("loading", &Gamemanager::loading);
    d.field("failpanal", &Gamemanager::failpanal);
    d.field("victorypanal", &Gamemanager::victorypanal);
    d.field("completepnal2", &Gamemanager::completepnal2);
    d.field("comercialpnl", &Gamemanager::comercialpnl);
    d.field("comercialpnl2", &Gamemanager::comercialpnl2);
    d.field("newcomercialpnl", &Gamemanager::newcomercialpnl);
    d.field("daybtn", &Gamemanager::daybtn);
    d.field("daybtn2", &Gamemanager::daybtn2);
    // Two on/off pairs, each with its own members; a change to one pair has to be repeated for the
    // other by hand.
    d.field("nightmusicon", &Gamemanager::nightmusicon);
    d.field("nightmusicoff", &Gamemanager::nightmusicoff);
    d.field("othermodemusicon", &Gamemanager::othermodemusicon);
    d.field("othermodemusicoff", &Gamemanager::othermodemusicoff);
    d.field("brisvane", &Gamemanager::brisvane);
    d.field("brisvanepnl", &Gamemanager::brisvanepnl);
    d.field("passangerwaitin", &Gamemanager::passangerwaitin);
    d.field("dontstopbus", &Gamemanager::dontstopbus);
    d.field("horrible", &Gamemanager::horrible);
    d.field("amazingplace", &Gamemanager::amazingplace);
    d.field("amazingview", &Gamemanager::amazingview);
    d.field("lookingwowsound", &Gamemanager::lookingwowsound);
    d.field("animalsound", &Gamemanager::animalsound);
    d.field("stonesound", &Gamemanager::stonesound);
    d.field("sabzisound", &Gamemanager::sabzisound);
    d.field("arivalsound", &Gamemanager::arivalsound);
    d.field("oyebhai", &Gamemanager::oyebhai);
    d.field("busdatalvl3", &Gamemanager::busdatalvl3);
    d.field("man1", &Gamemanager::man1);
    d.field("man2", &Gamemanager::man2);
    d.field("man3", &Gamemanager::man3);
    d.field("stopbus", &Gamemanager::stopbus);
    d.field("allsounds", &Gamemanager::allsounds);
    d.field("gameplaymusic", &Gamemanager::gameplaymusic);
    d.field("gameplaymusic2", &Gamemanager::gameplaymusic2);
    d.field("bgmusic", &Gamemanager::bgmusic);
    d.field("nightmusic", &Gamemanager::nightmusic);
    d.field("mode3music", &Gamemanager::mode3music);
    d.field("nightsound", &Gamemanager::nightsound);
    d.field("winsound", &Gamemanager::winsound);
    d.field("clap", &Gamemanager::clap);
    d.field("losssound", &Gamemanager::losssound);
    d.field("rainsrted", &Gamemanager::rainsrted);
    d.field("snowfallstrted", &Gamemanager::snowfallstrted);
    d.field("beautifulweather", &Gamemanager::beautifulweather);
    // Thirteen members: one without a number, then 1 to 12. They are separate fields and not an
    // array, so a further one needs its own declaration and its own line here.
    d.field("floormat", &Gamemanager::floormat);
    d.field("floormat1", &Gamemanager::floormat1);
    d.field("floormat2", &Gamemanager::floormat2);
    d.field("floormat3", &Gamemanager::floormat3);
    d.field("floormat4", &Gamemanager::floormat4);
    d.field("floormat5", &Gamemanager::floormat5);
    d.field("floormat6", &Gamemanager::floormat6);
    d.field("floormat7", &Gamemanager::floormat7);
    d.field("floormat8", &Gamemanager::floormat8);
    d.field("floormat9", &Gamemanager::floormat9);
    d.field("floormat10", &Gamemanager::floormat10);
    d.field("floormat11", &Gamemanager::floormat11);
    d.field("floormat12", &Gamemanager::floormat12);
    // Uses the same suffixes as the floormat names, none and then 1 to 12, so there are thirteen
    // here as well. Keep the two runs in step when extending either.
    d.field("floortextures", &Gamemanager::floortextures);
    d.field("floortextures1", &Gamemanager::floortextures1);
    d.field("floortextures2", &Gamemanager::floortextures2);
    d.field("floortextures3", &Gamemanager::floortextures3);
    d.field("floortextures4", &Gamemanager::floortextures4);
    d.field("floortextures5", &Gamemanager::floortextures5);
    d.field("floortextures6", &Gamemanager::floortextures6);
    d.field("floortextures7", &Gamemanager::floortextures7);
    d.field("floortextures8", &Gamemanager::floortextures8);
    d.field("floortextures9", &Gamemanager::floortextures9);
    d.field("floortextures10", &Gamemanager::floortextures10);
    d.field("floortextures11", &Gamemanager::floortextures11);
    d.field("floortextures12", &Gamemanager::floortextures12);
    d.field("darksky", &Gamemanager::darksky);
    d.field("nightsky", &Gamemanager::nightsky);
    d.field("dayskybox", &Gamemanager::dayskybox);
    d.field("dayskybox2", &Gamemanager::dayskybox2);
    d.field("cityenvironmentcityday", &Gamemanager::cityenvironmentcityday);
    d.field("cityenvironmentcitynight", &Gamemanager::cityenvironmentcitynight);
    d.field("pos", &Gamemanager::pos);
    d.field("pos2", &Gamemanager::pos2);

    // Ops are bound by name to methods that take no part in the coroutine machinery: they return
    // void and have finished when the call returns. Work that has to span several frames belongs
    // in a sequence instead.
    d.op("skip", &Gamemanager::skip);
    d.op("enginestrt", &Gamemanager::enginestrt);
    d.op("seatbelt", &Gamemanager::seatbelt);
    d.op("pause", &Gamemanager::pause);
    d.op("resume", &Gamemanager::resume);
    d.op("Restart", &Gamemanager::Restart);
    d.op("home", &Gamemanager::home);
    d.op("next", &Gamemanager::next);
    d.op("rain", &Gamemanager::rain);
    d.op("snow", &Gamemanager::snow);
    d.op("night", &Gamemanager::night);
    d.op("day", &Gamemanager::day);
    d.op("day2", &Gamemanager::day2);
    // The ops are spelled postions, without the first i, whereas the sequences bound below are
    // positioncall and position2call. The two spellings are different names and can't be swapped.
    d.op("postions", &Gamemanager::postions);
    d.op("postionsm_call", &Gamemanager::postionsm_call);
    d.op("postions2", &Gamemanager::postions2);
    d.op("postionsm2_call", &Gamemanager::postionsm2_call);
    d.op("DropPassengers", &Gamemanager::DropPassengers);
    d.op("Wait", &Gamemanager::Wait);

    // Sequences are bound apart from ops because they return a Sequence object, not void. Many
    // pair with an op by adding "call" to its name, as in skip and skipcall, but not by a strict
    // rule: home goes with a capitalized Homecall, DropPassengers with DropPassengersWait, and
    // levelscene and musiccall have no op of the same stem.
    d.sequence("levelscene", &Gamemanager::levelscene);
    d.sequence("skipcall", &Gamemanager::skipcall);
    d.sequence("enginestrtcall", &Gamemanager::enginestrtcall);
    d.sequence("seatbeltcall", &Gamemanager::seatbeltcall);
    d.sequence("pausecall", &Gamemanager::pausecall);
    d.sequence("Homecall", &Gamemanager::Homecall);
    d.sequence("Restartcall", &Gamemanager::Restartcall);
    d.sequence("nextcall", &Gamemanager::nextcall);
    d.sequence("raincall", &Gamemanager::raincall);
    d.sequence("snowcall", &Gamemanager::snowcall);
    d.sequence("nightcall", &Gamemanager::nightcall);
    d.sequence("musiccall", &Gamemanager::musiccall);
    d.sequence("positioncall", &Gamemanager::positioncall);
    d.sequence("position2call", &Gamemanager::position2call);
    d.sequence("DropPassengersWait", &Gamemanager::DropPassengersWait);
}

// The index goes to at_int() as it stands, without a range check here, so Mainmanue::i has to be a
// valid position in this level's bus array. With i at 2, the result is whatever at_int(2) gives.
// The method is const yet returns a modifiable Object, since the bus is only referred to by the
// script and isn't part of it.
Object& Gamemanager::selected_bus() const { return bus.at_int(Mainmanue::i); }

// Each instance that starts overwrites the reference, so if two start in turn, instac gives the
// second. Code that runs before this point can't rely on instac.
void Gamemanager::start() { instac.set(this); }

// describe() takes the address of each op, so every one needs a definition even if nothing calls
// it directly; dropping one breaks the link unless its d.op line goes too.
void Gamemanager::skip() {}
void Gamemanager::enginestrt() {}
void Gamemanager::seatbelt() {}
void Gamemanager::pause() {}
void Gamemanager::resume() {}
void Gamemanager::Restart() {}
void Gamemanager::home() {}
void Gamemanager::next() {}
void Gamemanager::rain() {}
void Gamemanager::snow() {}
void Gamemanager::night() {}
void Gamemanager::day() {}
void Gamemanager::day2() {}
void Gamemanager::postions() {}
void Gamemanager::postionsm_call() {}
void Gamemanager::postions2() {}
void Gamemanager::postionsm2_call() {}
void Gamemanager::DropPassengers() {}
void Gamemanager::Wait() {}

// The co_return is what makes each of these a coroutine. Without a co_ keyword in the body, the
// function would be an ordinary one that has to build and return a Sequence itself. As with the
// ops, describe() needs each definition to exist.
Sequence Gamemanager::levelscene() { co_return; }
Sequence Gamemanager::skipcall() { co_return; }
Sequence Gamemanager::enginestrtcall() { co_return; }
Sequence Gamemanager::seatbeltcall() { co_return; }
Sequence Gamemanager::pausecall() { co_return; }
Sequence Gamemanager::Homecall() { co_return; }
Sequence Gamemanager::Restartcall() { co_return; }
Sequence Gamemanager::nextcall() { co_return; }
Sequence Gamemanager::raincall() { co_return; }
Sequence Gamemanager::snowcall() { co_return; }
Sequence Gamemanager::nightcall() { co_return; }
Sequence Gamemanager::musiccall() { co_return; }
Sequence Gamemanager::positioncall() { co_return; }
Sequence Gamemanager::position2call() { co_return; }
Sequence Gamemanager::DropPassengersWait() { co_return; }

}  // namespace velmora
