#pragma once
// A small driving scene for the task-zone tests: a level manager with only the slots the
// zones switch, both buses with the child paths the blocks address, one zone, and the ad
// facade. Every effect of a block changes something, so the trace shows each action.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace velmora::test {

using nlohmann::json;

inline json node(const std::string& name, bool active = true, json components = json::array(),
                 json children = json::array()) {
    return {{"name", name}, {"active", active}, {"components", components}, {"children", children}};
}

// Children named "child0".."child<n-1>", all active.
inline json numbered(int n) {
    json out = json::array();
    for (int k = 0; k < n; ++k) out.push_back(node("child" + std::to_string(k)));
    return out;
}

inline json animator() { return {{"type", "Animator"}, {"enabled", false}}; }

// The first-mode bus: door child 9 and closed door child 10 of child 0 of child 2, the
// seated passengers child 0 of that. The door starts open (on), the closed door off.
inline json first_mode_bus(const std::string& name) {
    json inner = numbered(11);
    inner[0]["active"] = false;
    inner[9]["components"] = json::array({animator()});
    inner[10]["active"] = false;
    json child2 = numbered(6);
    child2[0]["children"] = inner;
    json kids = numbered(8);
    kids[2]["children"] = child2;
    kids[7]["active"] = false;
    json bus = node(name, true,
                    {{{"type", "Rigidbody"}, {"drag", 0.01}}, {{"type", "BoxCollider"}, {"size", {2, 3, 10}}}}, kids);
    bus["tag"] = "Player";
    return bus;
}

// The second-mode bus: door child 1 and closed door child 2 of child 2.
inline json second_mode_bus(const std::string& name) {
    json bus = first_mode_bus(name);
    bus["children"][2]["children"][1]["components"] = json::array({animator()});
    bus["children"][2]["children"][2]["active"] = false;
    return bus;
}

// Slots that start on: the waiting passengers a block hides, the driving view and the
// music a drop-off stops. Every other slot starts off.
inline const std::vector<std::string>& slots_initially_on() {
    static const std::vector<std::string> v = {
        "passengers",   "lvl5passenger",  "lvl6passenger",  "lvl6passenger1", "lvl6passenger2", "lvl6passenger3",
        "lvl9passenger1", "lvl11passenger", "lvl12passenger", "playerbtn",     "drivecam",      "gameplaymusic",
        "mode3music",   "nightmusic",     "pickpoint"};
    return v;
}
inline const std::vector<std::string>& slots_initially_off() {
    static const std::vector<std::string> v = {
        "arivalsound",    "BlackScreen",    "dooropn",       "dooropnsound1", "waypoints",      "waypoints1",
        "waypoints2",     "waypoints3",     "waypoints4",    "doorclosed",    "doorclosed1",    "pick1cam",
        "pick1cam2",      "seatbeltsound",  "strtjourneypnl", "strtjourney",  "lvl3arow",       "arowlvl5",
        "buspassengers2", "lvl6chkpoints",  "lvl7chkpoints", "lvl8chkpoints", "lvl9chkpoints",  "lvl11chkpoints",
        "lvl12chkpoints", "reachdestination", "congsound",   "clap",          "winsound",       "victorypanal",
        "completepnal2",  "pausepanal",     "splashpnl",     "comercialpnl",  "levelpassengers"};
    return v;
}

// `zone_fields`: the TasksTrigger fields besides the ones every zone here has.
inline std::string task_scene(const json& zone_fields, const json& extra_objects = json::array()) {
    json objects = json::array();
    objects.push_back(node("CallAds", true, {{{"type", "CallAds"}}}));
    json gm = {{"type", "Gamemanager"}, {"bus", {"bus"}}, {"mode2bus", "mode2bus"}, {"allsounds", "allsounds"}};
    for (auto& s : slots_initially_on()) {
        gm[s] = s;
        objects.push_back(node(s, true));
    }
    for (auto& s : slots_initially_off()) {
        if (s == "levelpassengers") continue;
        gm[s] = s;
        objects.push_back(node(s, false));
    }
    // One level record per level, each with its own drop group.
    json records = json::array();
    for (int k = 0; k < 12; ++k) {
        std::string name = "levelpassengers" + std::to_string(k);
        objects.push_back(node(name, false));
        records.push_back({{"passengers", name}});
    }
    gm["offroadModeLevelInfo"] = records;
    objects.push_back(node("GameManager", true, json::array({gm})));
    json sounds = numbered(2);
    sounds[1]["active"] = false;
    objects.push_back(node("allsounds", true, json::array(), sounds));
    objects.push_back(first_mode_bus("bus"));
    objects.push_back(second_mode_bus("mode2bus"));

    json stop = node("stop");
    stop["position"] = {10, 0, 20};
    stop["rotation"] = {0, 90, 0};
    objects.push_back(stop);
    objects.push_back(node("zonecam", false, json::array({animator()}), json::array({node("celebration", false)})));
    objects.push_back(node("next", false));
    json trigger = {{"type", "TasksTrigger"}, {"busPosition", "stop"}, {"firstCamera", "zonecam"}, {"dropPoint", "next"}};
    trigger.update(zone_fields);
    objects.push_back(node("zone", true,
                           {{{"type", "BoxCollider"}, {"trigger", true}, {"size", {6, 4, 12}}}, trigger},
                           json::array({node("marker")})));
    json car = node("car", true, {{{"type", "BoxCollider"}, {"size", {2, 2, 4}}}});
    car["tag"] = "Traffic";
    objects.push_back(car);
    for (auto& o : extra_objects) objects.push_back(o);

    return json{{"format", "velmora-scene/1"}, {"name", "Gameplay"}, {"objects", objects}}.dump();
}

}  // namespace velmora::test
