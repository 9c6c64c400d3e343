// One fixed step of a town scene through the engine, as the game runs it: the bus on
// four wheels driven by its vehicle controller along a 2 km road, 500 static colliders
// (road tiles and buildings), 200 trigger zones along the road and 50 walkers on
// kinematic bodies moved by waypoint movers in and out of the zones. Each iteration is
// one 20 ms frame, so exactly one fixed step: the vehicle controller, the physics bridge
// (scene to world, the step, world to scene, events) and the movers. Goal: under 300 us.
// g++ 12 sees array bounds trouble in nlohmann::json's inlined tree code that is not there.
#pragma GCC diagnostic ignored "-Warray-bounds"
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include "engine/content/Json.h"

#include "engine/core/Engine.h"
#include "engine/scene/Object.h"
#include "engine/systems/PhysicsSystem.h"
#include "engine/components/Rigidbody.h"
#include "engine/content/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Input.h"

namespace {

using namespace velmora;
using nlohmann::json;

constexpr int kRoadTiles = 100;
constexpr float kTileLength = 20.0f;
constexpr int kBuildings = 400;
constexpr int kZones = 200;
constexpr int kWalkers = 50;
constexpr float kRoadEnd = kRoadTiles * kTileLength - 100.0f;

json box(glm::vec3 size, bool trigger = false) { return {{"type", "BoxCollider"}, {"size", {size.x, size.y, size.z}}, {"trigger", trigger}}; }
json at(const std::string& name, glm::vec3 p) { return {{"name", name}, {"position", {p.x, p.y, p.z}}}; }

std::string town_scene() {
    std::uint32_t seed = 12345;
    auto rnd = [&seed](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * float(seed >> 8) / float(1u << 24);
    };
    json road = at("Road", {0, 0, 0}), city = at("City", {0, 0, 0}), zones = at("Zones", {0, 0, 0});
    json walkers = at("Walkers", {0, 0, 0}), ways = at("Ways", {0, 0, 0});
    for (int i = 0; i < kRoadTiles; ++i) {
        json t = at("tile", {0, -0.25f, kTileLength * (float(i) + 0.5f)});
        t["components"] = {box({14, 0.5f, kTileLength})};
        road["children"].push_back(t);
    }
    for (int i = 0; i < kBuildings; ++i) {
        const float side = i % 2 ? 1.0f : -1.0f;
        const glm::vec3 size{rnd(6, 20), rnd(6, 30), rnd(6, 20)};
        json b = at("house", {side * rnd(12 + size.x * 0.5f, 80), size.y * 0.5f, rnd(0, 2000)});
        b["components"] = {box(size)};
        city["children"].push_back(b);
    }
    for (int i = 0; i < kZones; ++i) {
        json z = at("zone", {i % 2 ? 3.0f : -3.0f, 1.5f, 10.0f * float(i) + 5.0f});
        z["components"] = {box({5, 3, 6}, true)};
        zones["children"].push_back(z);
    }
    for (int i = 0; i < kWalkers; ++i) {
        // Each walks a 3 m circle round the edge of a zone, in and out of it.
        const glm::vec3 centre{i % 2 ? 5.5f : -5.5f, 1.0f, 10.0f * float(4 * i + (i % 2)) + 5.0f};
        json path = json::array();
        json group = at("w" + std::to_string(i), {0, 0, 0});
        for (int k = 0; k < 8; ++k) {
            const float a = float(k) * 0.785398f + float(i);
            group["children"].push_back(at("p", centre + glm::vec3(3 * std::cos(a), 0, 3 * std::sin(a))));
            std::string point = "Ways/w" + std::to_string(i) + "/p";
            if (k) point += "[" + std::to_string(k) + "]";
            path.push_back(json(point));
        }
        ways["children"].push_back(group);
        json w = at("walker", centre + glm::vec3(3 * std::cos(float(i)), 0, 3 * std::sin(float(i))));
        w["components"] = {{{"type", "Rigidbody"}, {"kinematic", true}},
                           {{"type", "CapsuleCollider"}, {"radius", 0.3}, {"height", 1.8}},
                           {{"type", "WaypointMover"}, {"speed", 2.4}, {"loop", true}, {"path", path}}};
        walkers["children"].push_back(w);
    }
    json bus = at("Bus", {0, 1.6f, 5});
    bus["tag"] = "Player";
    bus["components"] = {{{"type", "Rigidbody"}, {"mass", 12000}, {"drag", 0.01}}, box({2.5f, 2.5f, 12}),
                         {{"type", "VehicleController"}, {"maxSpeed", 43}, {"motorTorque", 3000}, {"camera", "drivecam"}}};
    for (float z : {4.0f, -4.0f})
        for (float x : {1.1f, -1.1f}) {
            json wheel = at("wheel", {x, -0.9f, z});
            wheel["components"] = {{{"type", "WheelCollider"}, {"radius", 0.5}, {"suspension", 0.3}}};
            bus["children"].push_back(wheel);
        }
    json cam = at("drivecam", {0, 4, -7});
    cam["components"] = {{{"type", "ChaseCamera"}, {"target", "Bus"}}};
    json doc = {{"format", "velmora-scene/1"}, {"name", "Town"},
                {"objects", {road, city, zones, ways, walkers, bus, cam}}};
    return doc.dump();
}

void BM_TownFixedStep(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / ("velmora-bench-" + std::to_string(::getpid()));
    {
        Engine::Options o;
        o.content_dir = VELMORA_SOURCE_DIR "/content";
        o.data_dir = data;
        o.keep_trace = false;
        Engine engine(o);
        engine.scenes().install(engine.loader().load_text(town_scene(), "town"));
        engine.input().set_axis("Vertical", 1);
        Object& bus = *engine.scenes().find("Bus");
        const double step = engine.options().fixed_step;
        for (int i = 0; i < 100; ++i) engine.frame(step);  // settle on the springs, get going
        for (auto _ : state) {
            if (bus.position().z > kRoadEnd) bus.set_position({0, 1.6f, 5});
            engine.frame(step);
        }
        state.counters["bus_kmh"] = bus.get<Rigidbody>().velocity.z * 3.6;
        state.counters["bus_y"] = bus.position().y;
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_TownFixedStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
