/*
 * Assembles a complete scene as JSON text in memory, so the tests need no scene file. One list of
 * slot names drives both halves of the set-up: each name becomes a field of the manager that
 * refers to an object, and a root object of that same name. The manager is therefore added only
 * after the loop has filled it in. The buses, the trigger zones and the solid obstacles follow,
 * and the caller gets the dumped string.
 */
#pragma once
// A small driving scene for the bus's tests: a level manager holding only the slots the
// bus switches, both buses with the bus script, the ad facade, and the zones under
// "Zones" named as the bus recognises them. Slot objects are root objects named as their
// slots, as in the game's driving scene.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace velmora::test {

inline std::string bus_scene_json() {
    using nlohmann::json;
    // A name added here gets both its manager field and its object; adding only one of the two
    // would leave a reference without a target or an object nobody refers to.
    const std::vector<std::string> slots = {
        "playerbtn", "drivecam", "allsounds", "mode3music", "nightsound", "arivalsound", "amazingplace",
        "dontstopbus", "horrible", "passangerwaitin", "oyebhai", "lvl2cam3", "lvl5cutseencam", "lvl8anicam",
        "lvl9anicam", "lvl9cam2", "lvl10cam2", "lvl10cam", "lvl11cam", "lvl6cutseencam", "lvl6cutssencam2",
        "landsliding", "lvl6cutseen3cam", "brisvanepnl", "lvl6camgirlboye", "treefall", "villagesceen", "bus1",
        "bus2", "bustationdoor", "clap", "winsound", "victorypanal", "completepnal2", "roadblock", "crowd",
        "losssound", "comercialpnl", "mode2", "failpanal", "lookingwowsound", "lvl5hotball", "fireeffect",
        "lvl5cutseen2", "lvl5cutseen", "amazingview", "traffic4", "brisvane", "treefallpoint", "sabzisound",
        "animalsound", "stonesound"};
    // These two fields name the buses built further down. They stay out of the slot list because
    // slot objects start inactive, while the buses must be active from the start.
    json gm = {{"type", "Gamemanager"}, {"bus", json::array({"bus"})}, {"mode2bus", "mode2bus"}};
    json objects = json::array();
    // The json::array calls matter: nlohmann turns a brace list whose items are all pairs led by a
    // string into an object, so the call states outright that a list is meant.
    objects.push_back({{"name", "Ads"}, {"components", json::array({{{"type", "CallAds"}}})}});
    for (const auto& s : slots) {
        gm[s] = s;
        // Slot objects start inactive, so one found active later has been switched on during the
        // test.
        json o = {{"name", s}, {"active", false}};
        if (s == "allsounds")
            o["children"] = json::array({{{"name", "music"}}, {{"name", "drivingsounds"}}});
        if (s == "drivecam")
            o["components"] = json::array({{{"type", "Camera"}}, {{"type", "ChaseCamera"}, {"distance", 12}, {"height", 3}}});
        // Both components start disabled, so a test can tell when something enables them.
        if (s == "bus1" || s == "bus2")
            o["components"] = json::array({{{"type", "WaypointMover"}, {"enabled", false}},
                                           {{"type", "Animator"}, {"enabled", false}}});
        if (s == "bustationdoor" || s == "lvl5hotball")
            o["components"] = json::array({{{"type", "Animator"}, {"enabled", false}}});
        objects.push_back(o);
    }
    // The two buses differ only in name. Both carry the "Player" tag and steer the same drivecam,
    // which is one of the slot objects above.
    for (const char* b : {"bus", "mode2bus"}) {
        objects.push_back({{"name", b},
                           {"tag", "Player"},
                           {"components", json::array({{{"type", "Rigidbody"}, {"drag", 0.01}},
                                                       {{"type", "BoxCollider"}},
                                                       {{"type", "VehicleController"}, {"camera", "drivecam"}},
                                                       {{"type", "Gameplay"}}})},
                           {"children", json::array({{{"name", "child0"}, {"active", false}}})}});
    }
    // This stores a copy of gm, so fields set on it after this point would not reach the scene.
    objects.push_back({{"name", "GameManager"}, {"components", json::array({gm})}});

    // A trigger box of 4 by 3 by 4 with no position of its own; children defaults to an empty
    // list.
    auto zone = [](const std::string& name, json children = json::array()) {
        return json{{"name", name},
                    {"components", json::array({{{"type", "BoxCollider"}, {"trigger", true}, {"size", {4, 3, 4}}}})},
                    {"children", children}};
    };
    json zones = json::array();
    // Case and spelling count here: TunnelIn and tunnelin, or Finish and the finish added below,
    // are separate zones. Do not tidy or merge them.
    for (const char* z : {"arrivelsound", "TunnelIn", "Tunnelout", "amzingplace", "dontstopbus", "horibletrack",
                          "passengerwaiting", "lookingwow", "lvl5cutseen", "lvl8cutseen", "lvl9cutseen",
                          "lvl9cutseen2", "lvl10cutseen2", "lvl10cutseen", "lvl11cutseen", "lvl6cutseen",
                          "zooanimation", "landsliding", "lvl6cutseen3", "brisvanepnl", "girlboye", "treefall",
                          "villageani", "dooropen", "tunnelin", "TUNNELOUT", "Finish", "nowhere"})
        zones.push_back(zone(z));
    zones.push_back(zone("finish", json::array({{{"name", "finisharrow"}}})));
    // The arrow starts active and chkpassed inactive, so a test can check both being changed.
    zones.push_back(zone("chkpoint", json::array({{{"name", "chkarrow"}}, {{"name", "chkpassed"}, {"active", false}}})));
    objects.push_back({{"name", "Zones"}, {"children", zones}});
    // Two objects share the name "fail", so a lookup by name alone cannot tell them apart. Unlike
    // the zones, they and the wall do not ask for a trigger.
    for (int k = 0; k < 2; ++k)
        objects.push_back({{"name", "fail"}, {"components", json::array({{{"type", "MeshCollider"}, {"mesh", "cube"}}})}});
    objects.push_back({{"name", "wall"}, {"components", json::array({{{"type", "MeshCollider"}, {"mesh", "cube"}}})}});

    json scene = {{"format", "velmora-scene/1"}, {"name", "Gameplay"}, {"objects", objects}};
    return scene.dump();
}

}  // namespace velmora::test
