#include "support/Autopilot.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/components/Rigidbody.h"
#include "engine/core/Engine.h"
#include "engine/services/Input.h"
#include "engine/systems/VehicleController.h"

namespace velmora::test {

namespace {
constexpr double kIntro[12] = {78.5, 38, 3, 15, 3, 24, 3, 3, 3, 3, 11, 3};
constexpr float kLateral = 2.0f;     // m/s² the driver allows in a bend
constexpr float kBrake = 2.5f;       // m/s² it plans to slow down with
constexpr float kCruise = 13.0f;     // m/s on the straights
constexpr float kStopSpeed = 4.0f;   // m/s into a bus stop
constexpr float kWheelbase = 7.2f;   // the shipped buses' axles
constexpr double kTick = 0.05;       // how often the driver looks and acts

float ground_distance(glm::vec3 a, glm::vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Distance on the ground from p to the segment a-b.
float segment_distance(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
    glm::vec3 ab = b - a, ap = p - a;
    ab.y = ap.y = 0;
    const float len2 = glm::dot(ab, ab);
    const float f = len2 > 0 ? std::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return ground_distance(p, a + f * ab);
}
}  // namespace

double Autopilot::intro_length(int level) { return kIntro[level]; }
std::string Autopilot::level_path(int level) {
    return level ? "levels[" + std::to_string(level) + "]" : "levels";
}
std::string Autopilot::bus_path(int level) { return level <= 4 ? "mode1/bus" : "cammode2/mode2bus"; }

Autopilot::Autopilot(TestGame& g, int level, Style style) : g_(g), level_(level), style_(style) {
    Object& line = g_.obj(level_path(level) + "/route");
    for (std::size_t i = 0; i < line.child_count(); ++i) route_.push_back(line.child(i).position());
    along_.assign(route_.size(), 0);
    for (std::size_t i = 1; i < route_.size(); ++i) along_[i] = along_[i - 1] + ground_distance(route_[i], route_[i - 1]);
    // Curvature from the turn between neighbouring points; a straight has no limit.
    limit_.assign(route_.size(), 1e9f);
    for (std::size_t i = 1; i + 1 < route_.size(); ++i) {
        glm::vec3 a = route_[i] - route_[i - 1], b = route_[i + 1] - route_[i];
        float turn = std::abs(std::atan2(a.x * b.z - a.z * b.x, a.x * b.x + a.z * b.z));
        float ds = 0.5f * (glm::length(a) + glm::length(b));
        if (turn > 1e-4f) limit_[i] = std::sqrt(kLateral * ds / turn);
    }
    for (const char* stop : {"stop0", "stop1"}) {
        Object* z = g_.find(level_path(level) + "/" + stop);
        if (!z) continue;
        glm::vec3 p = z->position();
        std::size_t best = 0;
        for (std::size_t i = 1; i < route_.size(); ++i)
            if (ground_distance(route_[i], p) < ground_distance(route_[best], p)) best = i;
        stops_.push_back(along_[best]);
    }
}

void Autopilot::control(Result& r) {
    Object& bus = g_.obj(bus_path(level_));
    glm::vec3 pos = bus.position(), fwd = bus.forward();
    fwd.y = 0;
    if (glm::length(fwd) < 1e-3f) return;
    fwd = glm::normalize(fwd);
    const glm::vec3 right(-fwd.z, 0, fwd.x);
    const glm::vec3 rear = pos - fwd * 3.6f;
    const float speed = glm::length(bus.get<Rigidbody>().velocity);
    r.top_speed = std::max(r.top_speed, speed);

    // Where on the route the bus is: the nearest point a little behind to well ahead of
    // the last one (a stop may have moved the bus on to its bay).
    std::size_t lo = at_ > 5 ? at_ - 5 : 0, hi = std::min(route_.size(), at_ + 40);
    std::size_t best = at_;
    for (std::size_t i = lo; i < hi; ++i)
        if (ground_distance(route_[i], pos) < ground_distance(route_[best], pos)) best = i;
    at_ = best;
    r.reached = std::max(r.reached, at_ + 1);
    const bool driving = g_.on("playerbtn");
    if (driving && route_.size() > 1) {
        float off = 1e9f;
        for (std::size_t i = at_ > 0 ? at_ - 1 : 0; i + 1 < route_.size() && i <= at_; ++i)
            off = std::min(off, segment_distance(pos, route_[i], route_[i + 1]));
        r.max_offset = std::max(r.max_offset, off);
    }

    Input& in = g_.engine().input();
    if (style_ == Style::ThrottleOnly) {
        in.set_axis("Vertical", 1);
        in.set_axis("Horizontal", 0);
        return;
    }

    // Speed: the lowest of the cruise, every bend ahead and the next stop, each eased by
    // the distance left to brake in.
    const float here = along_[at_];
    float target = kCruise;
    for (std::size_t i = at_; i < route_.size() && along_[i] < here + 70; ++i)
        target = std::min(target, std::sqrt(limit_[i] * limit_[i] + 2 * kBrake * (along_[i] - here)));
    for (float s : stops_)
        if (s > here - 2) target = std::min(target, std::sqrt(kStopSpeed * kStopSpeed + 2 * kBrake * (s - here)));
    const float pedal = std::clamp((target - speed) * 0.6f, -1.0f, 1.0f);

    // Steering: pure pursuit of the lane point a speed-dependent distance ahead.
    const float look = std::clamp(0.8f * speed + 6.0f, 7.0f, 18.0f);
    std::size_t j = at_;
    while (j + 1 < route_.size() && along_[j] < here + look) ++j;
    glm::vec3 aim = route_[j];
    if (j + 1 == route_.size()) aim += fwd * std::max(0.0f, here + look - along_[j]);
    const glm::vec3 to = aim - rear;
    const float alpha = std::atan2(glm::dot(to, right), glm::dot(to, fwd));
    const float dist = std::max(1.0f, std::hypot(to.x, to.z));
    // Plus a pull back towards the lane for what the pursuit leaves.
    float cross = 0;
    if (at_ + 1 < route_.size()) {
        glm::vec3 dir = route_[at_ + 1] - route_[at_];
        dir.y = 0;
        if (glm::length(dir) > 1e-3f) {
            dir = glm::normalize(dir);
            const glm::vec3 lane_right(-dir.z, 0, dir.x);
            cross = glm::dot(pos - route_[at_], lane_right);  // positive: right of the lane
        }
    }
    const float wheel = std::atan(2 * kWheelbase * std::sin(alpha) / dist) - 0.12f * cross;
    in.set_axis("Vertical", pedal);
    // The wheel as a fraction of the lock the bus has at this speed (less the faster it goes).
    const float lock_deg = bus.get<VehicleController>().steer_lock(speed * 3.6f);
    in.set_axis("Horizontal", std::clamp(wheel / (lock_deg * 3.14159265f / 180.0f), -1.0f, 1.0f));
}

void Autopilot::act(double started) {
    result_.points = route_.size();
    const double t = started + kIntro[level_] + 1;
    if (pressed_ == 0 && g_.now() >= t) {
        g_.do_("press panalplayerbtn/enginebtn");
        pressed_ = 1;
    } else if (pressed_ == 1 && g_.now() >= t + 2) {
        g_.do_("press seatbeltbtn");
        pressed_ = 2;
    }
    if (pressed_ > 0) control(result_);
}

Autopilot::Result Autopilot::drive(double limit, const std::function<void()>& watch) {
    Result r;
    r.points = route_.size();
    const double t = g_.now() + kIntro[level_] + 1;
    g_.run_until(t);
    g_.do_("press panalplayerbtn/enginebtn");
    g_.run_until(t + 2);
    g_.do_("press seatbeltbtn");
    const double end = t + limit;
    while (g_.now() < end) {
        control(r);
        g_.run_for(kTick);
        if (watch) watch();
        r.won = g_.when("on victorypanal");
        r.failed = g_.when("on failpanal");
        if (r.won >= 0 || r.failed >= 0) break;
    }
    g_.engine().input().set_axis("Vertical", 0);
    g_.engine().input().set_axis("Horizontal", 0);
    return r;
}

}  // namespace velmora::test
