// One fixed physics step of a town: the bus driving on four wheels along a 2 km road,
// 500 static boxes (road tiles and buildings), 200 trigger zones along the road and
// 50 walkers moved every step, some of them through the zones. Goal: under 300 us.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace {

using namespace velmora;

constexpr int kRoadTiles = 100;
constexpr float kTileLength = 20.0f;
constexpr int kBuildings = 400;
constexpr int kZones = 200;
constexpr int kWalkers = 50;
// 100 tiles of 20 m give 2,000 m, so the bus is sent back at 1,900 m, before it can run off the
// last tile.
constexpr float kRoadEnd = kRoadTiles * kTileLength - 100.0f;

struct Town {
    PhysicsWorld world;
    BodyId bus;
    VehicleId vehicle;
    std::vector<BodyId> walkers;
    std::vector<glm::vec3> walker_centres;
    int step = 0;
    std::uint64_t events = 0;

    Town() {
        std::uint32_t seed = 12345;
        auto rnd = [&seed](float lo, float hi) {
            seed = seed * 1664525u + 1013904223u;
            return lo + (hi - lo) * float(seed >> 8) / float(1u << 24);
        };
        // Centres at 10, 30 and so on up to 1,990 m join the tiles end to end, and a centre at
        // -0.25 with a height of 0.5 puts the surface at y = 0.
        for (int i = 0; i < kRoadTiles; ++i)
            world.add_static_box({0.0f, -0.25f, kTileLength * (float(i) + 0.5f)}, {14.0f, 0.5f, kTileLength});
        for (int i = 0; i < kBuildings; ++i) {
            const float side = i % 2 ? 1.0f : -1.0f;
            const glm::vec3 size{rnd(6.0f, 20.0f), rnd(6.0f, 30.0f), rnd(6.0f, 20.0f)};
            // Half the width is added to the 12 m minimum so that the near wall stays at least 12
            // m from the middle, clear of the road's 7 m half-width.
            world.add_static_box({side * rnd(12.0f + size.x * 0.5f, 80.0f), size.y * 0.5f, rnd(0.0f, 2000.0f)}, size);
        }
        // Zones alternate sides every 10 m. Each reaches from 0.5 to 5.5 m off the middle, so the
        // 2.5 m wide bus at x = 0 overlaps the zones of both sides by 0.75 m.
        for (int i = 0; i < kZones; ++i) {
            ColliderDesc zone;
            zone.is_trigger = true;
            zone.position = {i % 2 ? 3.0f : -3.0f, 1.5f, 10.0f * float(i) + 5.0f};
            zone.size = {5.0f, 3.0f, 6.0f};
            zone.user_id = std::uint64_t(1000 + i);
            world.add_collider(zone);
        }
        // The zone index 4 * i + i % 2 has the parity of i, so a walker and its zone are on the
        // same side: i = 1 gives zone 5 at x = 3, z = 55.
        for (int i = 0; i < kWalkers; ++i) {
            // Each walks a 3 m circle round the edge of a zone, in and out of it.
            const glm::vec3 centre{i % 2 ? 5.5f : -5.5f, 1.0f, 10.0f * float(4 * i + (i % 2)) + 5.0f};
            BodyDesc bd;
            bd.kinematic = true;
            bd.position = centre;
            const BodyId id = world.add_body(bd);
            ColliderDesc capsule;
            capsule.shape = ColliderShape::Capsule;
            capsule.body = id;
            capsule.radius = 0.3f;
            capsule.height = 1.8f;
            world.add_collider(capsule);
            walkers.push_back(id);
            walker_centres.push_back(centre);
        }

        BodyDesc bd;
        bd.mass = 12000.0f;
        bd.linear_drag = 0.01f;
        bd.position = {0.0f, 1.6f, 5.0f};
        bus = world.add_body(bd);
        ColliderDesc chassis;
        chassis.body = bus;
        chassis.size = {2.5f, 2.5f, 12.0f};
        world.add_collider(chassis);
        VehicleDesc vd;
        // Front wheels are added first, so wheels 2 and 3 are the rear pair that tick drives;
        // changing the loop order would change which wheels get the torque.
        for (float z : {4.0f, -4.0f})
            for (float x : {1.1f, -1.1f}) {
                WheelDesc w;
                w.connection_point = {x, -0.9f, z};
                w.is_front = z > 0.0f;
                vd.wheels.push_back(w);
            }
        vehicle = world.add_vehicle(bus, vd);
        for (int i = 0; i < 50; ++i) tick();  // settle on the springs
    }

    void tick() {
        const float t = float(step) * PhysicsWorld::kDefaultFixedStep;
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            // At 0.8 rad/s on a 3 m radius a walker moves at 2.4 m/s; adding i staggers them round
            // their circles.
            const float a = 0.8f * t + float(i);
            const glm::vec3 p = walker_centres[i] + glm::vec3(3.0f * std::cos(a), 0.0f, 3.0f * std::sin(a));
            world.set_pose(walkers[i], p, glm::angleAxis(a, glm::vec3(0.0f, 1.0f, 0.0f)));
        }
        // Cruise at about 12 m/s; at the end of the road, back to the start.
        const float throttle = world.vehicle_speed(vehicle) < 12.0f ? 3000.0f : 0.0f;
        world.set_motor_torque(vehicle, 2, throttle);
        world.set_motor_torque(vehicle, 3, throttle);
        if (world.position(bus).z > kRoadEnd) world.set_pose(bus, {0.0f, 1.6f, 5.0f}, world.rotation(bus));
        events += world.step().size();
        ++step;
    }
};

void BM_TownStep(benchmark::State& state) {
    Town town;
    const int first = town.step;
    // The constructor's 50 settling steps have already counted events and steps; both are taken
    // out so that the average covers the timed loop alone.
    town.events = 0;
    for (auto _ : state) town.tick();
    const double steps = double(town.step - first);
    state.counters["events_per_step"] = double(town.events) / steps;
    state.counters["bus_kmh"] = town.world.vehicle_speed_kmh(town.vehicle);
    state.counters["bus_y"] = town.world.position(town.bus).y;
}
BENCHMARK(BM_TownStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
