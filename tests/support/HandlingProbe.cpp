#include "support/HandlingProbe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <numbers>
#include <stdexcept>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include "engine/content/Json.h"

#include "engine/components/Rigidbody.h"
#include "engine/components/WheelCollider.h"
#include "engine/services/Input.h"
#include "engine/systems/VehicleController.h"
#include "engine/systems/VehicleControls.h"
#include "support/TestGame.h"

namespace velmora::test {

namespace {

using nlohmann::json;
constexpr double kDeg = 180.0 / std::numbers::pi;
constexpr double kFrame = 1.0 / 60.0;

// The shipped bus: its physical parts only, on a flat road 6 km long.
std::string probe_scene() {
    std::ifstream in(VELMORA_SOURCE_DIR "/content/scenes/Gameplay.json");
    if (!in) throw std::runtime_error("handling probe: cannot read content/scenes/Gameplay.json");
    const json scene = json::parse(in);
    // The first-mode bus, wherever it rides in the hierarchy.
    json bus;
    std::function<void(const json&)> look = [&](const json& o) {
        if (bus.is_null() && o.value("name", "") == "bus" && o.contains("components")) bus = o;
        for (const json& c : o.value("children", json::array())) look(c);
    };
    for (const json& o : scene.at("objects")) look(o);
    if (bus.is_null()) throw std::runtime_error("handling probe: Gameplay.json has no object \"bus\"");
    json probe = {{"name", "bus"}, {"active", true}, {"position", {0, 0, -2900}}, {"components", json::array()},
                  {"children", json::array()}};
    for (json c : bus.value("components", json::array())) {
        const std::string type = c.value("type", "");
        if (type == "VehicleController") {
            c.erase("camera");
            c.erase("horn");
            c.erase("controls");
            for (const char* look : {"brakeSound", "indicatorSound", "brakeLights", "leftIndicator", "rightIndicator", "steeringWheel"})
                c.erase(look);  // not carried over
        }
        if (type == "Rigidbody" || type == "BoxCollider" || type == "VehicleController") probe["components"].push_back(c);
    }
    for (const json& child : bus.value("children", json::array()))
        for (const json& c : child.value("components", json::array()))
            if (c.value("type", "") == "WheelCollider") {
                json wheel = child;
                wheel.erase("children");
                for (json& wc : wheel["components"]) wc.erase("visual");  // the look is not carried over
                probe["children"].push_back(wheel);
                break;
            }
    json road = {{"name", "road"}, {"position", {0, -0.1, 0}},
                 {"components", {{{"type", "BoxCollider"}, {"size", {3000, 0.2, 6000}}}}}};
    json out = {{"format", "velmora-scene/1"}, {"name", "HandlingProbe"}, {"objects", {road, probe}}};
    return out.dump();
}

class Probe {
public:
    explicit Probe(DrivingDevice d) : device_(d) {
        g_.load_text(probe_scene());
        bus_ = &g_.obj("bus");
        rb_ = &g_.comp<Rigidbody>("bus");
        vc_ = &g_.comp<VehicleController>("bus");
        if (d == DrivingDevice::TouchButtons) g_.engine().vehicles().select_scheme(0);
        if (d == DrivingDevice::TouchWheel) g_.engine().vehicles().select_scheme(2);
        settle();
    }

    // One frame with the player asking for throttle `v` and steering `h` in [-1, 1].
    void frame(double v, double h) {
        VehicleControls& touch = g_.engine().vehicles();
        Input& in = g_.engine().input();
        const auto digital = [](double x) { return x > 0.1 ? 1.0f : x < -0.1 ? -1.0f : 0.0f; };
        switch (device_) {
        case DrivingDevice::Gamepad:
            in.set_axis("Vertical", float(v));
            in.set_axis("Horizontal", float(h));
            break;
        case DrivingDevice::Keyboard:
            key_v_ = ControlRamp::ramp(key_v_, digital(v), float(kFrame), ControlRamp::kPedalIn, ControlRamp::kPedalOut);
            key_h_ = ControlRamp::ramp(key_h_, digital(h), float(kFrame), ControlRamp::kSteerIn, ControlRamp::kSteerOut);
            in.set_axis("Vertical", key_v_);
            in.set_axis("Horizontal", key_h_);
            break;
        case DrivingDevice::TouchButtons:
        case DrivingDevice::TouchWheel:
            touch.set_pedal(VehicleControls::Pedal::Accelerate, v > 0.1);
            touch.set_pedal(VehicleControls::Pedal::Brake, v < -0.1);
            if (device_ == DrivingDevice::TouchWheel) {
                touch.set_wheel(float(h));
            } else {
                touch.set_button(VehicleControls::TouchButton::Left, h < -0.1);
                touch.set_button(VehicleControls::TouchButton::Right, h > 0.1);
            }
            break;
        }
        g_.run_for(kFrame, kFrame);
        ++frames_;
    }
    // The throttle that holds `target` km/h (forwards).
    double hold(double target) const { return std::clamp((target - speed()) * 0.4, 0.0, 1.0); }
    void settle() {
        for (int i = 0; i < 180; ++i) frame(0, 0);
    }
    void stop() {
        while (std::abs(speed()) > 0.3) frame(speed() > 0 ? -1 : 1, 0);
        settle();
    }

    double speed() const { return vc_->speed_kmh; }
    glm::vec3 pos() const { return bus_->position(); }
    glm::quat rot() const { return bus_->rotation(); }
    double heading() const {
        const glm::vec3 f = bus_->forward();
        return std::atan2(double(f.x), double(f.z));
    }
    // Lean to the right (positive) and nose down (positive), degrees.
    double roll() const {
        const glm::vec3 right = rot() * glm::vec3(-1, 0, 0);  // +X is the bus's left
        return std::asin(std::clamp(-double(right.y), -1.0, 1.0)) * kDeg;
    }
    double pitch() const {
        const glm::vec3 f = rot() * glm::vec3(0, 0, 1);
        return std::asin(std::clamp(-double(f.y), -1.0, 1.0)) * kDeg;
    }
    glm::vec3 velocity() const { return rb_->velocity; }
    glm::vec3 to_world(glm::vec3 local) const { return pos() + rot() * local; }
    std::vector<WheelCollider*> wheels() const { return vc_->wheels(); }
    VehicleController& controller() const { return *vc_; }

private:
    TestGame g_;
    DrivingDevice device_;
    Object* bus_ = nullptr;
    Rigidbody* rb_ = nullptr;
    VehicleController* vc_ = nullptr;
    float key_v_ = 0, key_h_ = 0;
    long frames_ = 0;
};

void acceleration(Probe& p, HandlingFigures& f) {
    double t = 0, last_speed = p.speed();
    int gear = p.controller().engine_state().gear;
    double push_before = 0, min_push = 1e9;
    bool in_shift = false;
    std::vector<double> pushes;
    while (t < 120) {
        p.frame(1, 0);
        t += kFrame;
        const double a = (p.speed() - last_speed) / 3.6 / kFrame;
        last_speed = p.speed();
        pushes.push_back(a);
        const EngineState& e = p.controller().engine_state();
        if (f.zero_to_50_s < 0) {
            if (e.gear != gear) {
                ++f.gear_changes_to_50;
                gear = e.gear;
                // The push just before the change: the average over the last 0.3 s.
                push_before = 0;
                const std::size_t n = std::min<std::size_t>(18, pushes.size() - 1);
                for (std::size_t i = pushes.size() - 1 - n; i + 1 < pushes.size(); ++i) push_before += pushes[i];
                push_before /= double(n);
                in_shift = true;
                min_push = 1e9;
            }
            if (in_shift) {
                min_push = std::min(min_push, a);
                if (!e.shifting) {
                    in_shift = false;
                    if (push_before > 0) f.shift_dip = std::max(f.shift_dip, 1.0 - std::max(0.0, min_push) / push_before);
                }
            }
            if (p.speed() >= 50) f.zero_to_50_s = t;
        }
        f.top_speed_kmh = std::max(f.top_speed_kmh, p.speed());
    }
    p.stop();
    for (int i = 0; i < 60 * 25; ++i) {
        p.frame(-1, 0);
        f.reverse_top_kmh = std::max(f.reverse_top_kmh, -p.speed());
    }
    p.stop();
}

void turning_circle(Probe& p, HandlingFigures& f) {
    // Outer front tyre wall of a right turn: the left front wheel (+X is the bus's left).
    glm::vec3 outer{0, 0, 0};
    for (WheelCollider* w : p.wheels())
        if (p.controller().is_front(*w)) {
            const glm::vec3 local = glm::inverse(p.rot()) * (w->object().position() - p.pos());
            if (local.x > outer.x) outer = {local.x + 0.15f, 0, local.z};
        }
    for (int i = 0; i < 240; ++i) p.frame(p.hold(5), 1);  // into the turn
    std::vector<glm::vec3> trail;
    double turned = 0, last = p.heading();
    while (turned < 2 * std::numbers::pi && trail.size() < 60 * 120) {
        p.frame(p.hold(5), 1);
        double d = p.heading() - last;
        if (d > std::numbers::pi) d -= 2 * std::numbers::pi;
        if (d < -std::numbers::pi) d += 2 * std::numbers::pi;
        turned += std::abs(d);
        last = p.heading();
        trail.push_back(p.to_world(outer));
    }
    for (std::size_t i = 0; i < trail.size(); i += 3)
        for (std::size_t j = i + 1; j < trail.size(); j += 3) {
            const glm::vec3 d = trail[i] - trail[j];
            f.turning_circle_m = std::max(f.turning_circle_m, double(std::hypot(d.x, d.z)));
        }
    f.lock_rest_deg = p.controller().steer_lock(0);
    p.stop();
}

// Full lock, the speed rising 1 km/h a second from 20 to 65 km/h: the lateral
// acceleration the bus holds, and how the rear axle slips (a spin starts there).
void grip(Probe& p, HandlingFigures& f) {
    glm::vec3 rear_axle{0, 0, 0};
    for (WheelCollider* w : p.wheels())
        if (!p.controller().is_front(*w)) rear_axle.z = (glm::inverse(p.rot()) * (w->object().position() - p.pos())).z;
    for (int i = 0; i < 60 * 15 && p.speed() < 20; ++i) p.frame(p.hold(20), 0);
    double target = 20, last = p.heading();
    glm::vec3 last_rear = p.to_world(rear_axle);
    std::vector<double> lateral, speeds, yaws;
    while (target < 65) {
        p.frame(p.hold(target), 1);
        target += kFrame;
        double d = p.heading() - last;
        if (d > std::numbers::pi) d -= 2 * std::numbers::pi;
        if (d < -std::numbers::pi) d += 2 * std::numbers::pi;
        last = p.heading();
        const double yaw_rate = d / kFrame;
        const double v = glm::length(p.velocity());
        lateral.push_back(std::abs(yaw_rate * v));
        speeds.push_back(v);
        yaws.push_back(std::abs(yaw_rate));
        const glm::vec3 rear = p.to_world(rear_axle), rear_v = (rear - last_rear) / float(kFrame);
        last_rear = rear;
        const glm::vec3 fwd = p.rot() * glm::vec3(0, 0, 1);
        if (glm::length(rear_v) > 2) {
            const double slip = std::acos(std::clamp(double(glm::dot(glm::normalize(rear_v), fwd)), -1.0, 1.0)) * kDeg;
            f.slip_at_limit_deg = std::max(f.slip_at_limit_deg, slip);
        }
    }
    // Each second's average; the limit is where it first comes within 5 % of the most.
    std::vector<double> held, radius;
    for (std::size_t i = 60; i <= lateral.size(); ++i) {
        double sum = 0, v = 0, yaw = 0;
        for (std::size_t k = i - 60; k < i; ++k) sum += lateral[k], v += speeds[k], yaw += yaws[k];
        held.push_back(sum / 60 / 9.81);
        radius.push_back(v / std::max(1e-6, yaw));
    }
    f.lateral_grip_g = *std::max_element(held.begin(), held.end());
    std::size_t limit = 0;
    while (held[limit] < 0.95 * f.lateral_grip_g) ++limit;
    f.path_radius_growth = radius.back() / radius[limit];
    f.lock_60_deg = p.controller().steer_lock(60);
    p.stop();
}

// A hard turn at 35 km/h: straight, then full lock held; the lean over 6 s.
void roll(Probe& p, HandlingFigures& f) {
    for (int i = 0; i < 60 * 20; ++i) p.frame(p.hold(35), 0);
    std::vector<double> lean;
    for (int i = 0; i < 60 * 6; ++i) {
        p.frame(p.hold(35), 1);
        lean.push_back(p.roll());
    }
    double steady = 0;
    for (std::size_t i = lean.size() - 60; i < lean.size(); ++i) steady += lean[i];
    steady /= 60;
    f.roll_steady_deg = std::abs(steady);
    std::size_t peak = 0;
    for (std::size_t i = 0; i < lean.size(); ++i)
        if (std::abs(lean[i]) > std::abs(lean[peak])) peak = i;
    f.roll_peak_deg = std::abs(lean[peak]);
    // Swings: crossings of the steady lean by more than 0.2 degrees after the peak.
    int side = 0;
    for (std::size_t i = peak; i < lean.size(); ++i) {
        const double d = lean[i] - steady;
        const int s = d > 0.2 ? 1 : d < -0.2 ? -1 : 0;
        if (s != 0 && side != 0 && s != side) ++f.roll_swings;
        if (s != 0) side = s;
    }
    p.stop();
}

void braking(Probe& p, HandlingFigures& f) {
    for (int i = 0; i < 60 * 60 && p.speed() < 61; ++i) p.frame(1, 0);
    while (p.speed() > 60) p.frame(0, 0);
    const glm::vec3 from = p.pos();
    const double level = p.pitch();
    while (p.speed() > 0.2) {
        p.frame(-1, 0);
        f.brake_dip_deg = std::max(f.brake_dip_deg, p.pitch() - level);
    }
    const glm::vec3 d = p.pos() - from;
    f.brake_60_m = std::hypot(d.x, d.z);
    p.settle();
}

void at_rest(Probe& p, HandlingFigures& f) {
    for (int i = 0; i < 180; ++i) p.frame(0, 0);
    const glm::vec3 at = p.pos();
    const glm::quat r = p.rot();
    for (int i = 0; i < 300; ++i) {
        p.frame(0, 0);
        f.rest_move_mm = std::max(f.rest_move_mm, double(glm::length(p.pos() - at)) * 1000);
        const float w = std::clamp(std::abs(glm::dot(p.rot(), r)), 0.0f, 1.0f);
        f.rest_turn_deg = std::max(f.rest_turn_deg, 2.0 * std::acos(double(w)) * kDeg);
    }
}

}  // namespace

const char* device_name(DrivingDevice d) {
    switch (d) {
    case DrivingDevice::Gamepad: return "gamepad";
    case DrivingDevice::Keyboard: return "keyboard";
    case DrivingDevice::TouchButtons: return "touch buttons";
    case DrivingDevice::TouchWheel: return "touch wheel";
    }
    return "?";
}

HandlingFigures measure_handling(DrivingDevice device) {
    HandlingFigures f;
    Probe p(device);
    at_rest(p, f);
    acceleration(p, f);
    turning_circle(p, f);
    grip(p, f);
    roll(p, f);
    braking(p, f);
    return f;
}

std::vector<std::string> describe(const HandlingFigures& f) {
    char buf[160];
    std::vector<std::string> out;
    auto line = [&](const char* fmt, auto... args) {
        std::snprintf(buf, sizeof buf, fmt, args...);
        out.emplace_back(buf);
    };
    line("0-50 km/h, full throttle      %.1f s (%d gear changes, push dips by %.0f%% at a change)", f.zero_to_50_s,
         f.gear_changes_to_50, f.shift_dip * 100);
    line("top speed                     %.1f km/h", f.top_speed_kmh);
    line("reverse top speed             %.1f km/h", f.reverse_top_kmh);
    line("turning circle, kerb to kerb  %.1f m", f.turning_circle_m);
    line("steering lock rest / 60 km/h  %.1f / %.1f deg (%.2f of it)", f.lock_rest_deg, f.lock_60_deg,
         f.lock_rest_deg > 0 ? f.lock_60_deg / f.lock_rest_deg : 0.0);
    line("lateral grip                  %.2f g, body slip at most %.1f deg, path radius x%.2f past the limit",
         f.lateral_grip_g, f.slip_at_limit_deg, f.path_radius_growth);
    line("body roll, hard turn          %.1f deg peak, %.1f deg held, %d swings", f.roll_peak_deg, f.roll_steady_deg,
         f.roll_swings);
    line("braking 60-0, full pedal      %.1f m, nose dips %.2f deg", f.brake_60_m, f.brake_dip_deg);
    line("at rest over 5 s              %.3f mm, %.4f deg", f.rest_move_mm, f.rest_turn_deg);
    return out;
}

}  // namespace velmora::test
