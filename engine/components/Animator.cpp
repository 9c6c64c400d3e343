/*
 * Moves an object in two independent ways on each advance: keyframes drive its local position and
 * rotation, and the clips of its model drive a pose. Boolean parameters choose the clip, and a
 * change of clip is cross-faded over time. Going live resets the clocks and the clip names, so the
 * next advance starts afresh.
 */
#include "engine/components/Animator.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/components/MeshRenderer.h"
#include "engine/core/Engine.h"
#include "engine/core/Euler.h"
#include "engine/content/FieldTraits.h"

namespace velmora {

// Parameters are written as {"walk": false, ...}.

template <> struct FieldTraits<std::map<std::string, bool>> : NoInit<std::map<std::string, bool>> {
    // Replaces the whole map, so a parameter absent from the JSON does not linger. The error path
    // includes the key, to point at the entry at fault.
    static void read(std::map<std::string, bool>& v, const nlohmann::json& j, BindContext& ctx, const std::string& p) {
        if (!j.is_object()) field_type_error(ctx, p, "an object of boolean parameters", j);
        v.clear();
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!it.value().is_boolean()) field_type_error(ctx, p + "/" + it.key(), "a boolean", it.value());
            v[it.key()] = it.value().get<bool>();
        }
    }
};

void AnimationKey::describe(RecordBuilder<AnimationKey>& d) {
    d.field("time", &AnimationKey::time).field("position", &AnimationKey::position).field("rotation", &AnimationKey::rotation);
}

void Animator::describe(ClassBuilder<Animator>& d) {
    d.field("clip", &Animator::clip)
        .field("parameters", &Animator::parameters_)
        .field("keys", &Animator::keys)
        .field("loop", &Animator::loop)
        .field("fade", &Animator::fade)
        .field("speed", &Animator::speed)
        .field("phase", &Animator::phase);
}

// An unknown name reads as false.
bool Animator::get_bool(const std::string& name) const {
    auto it = parameters_.find(name);
    return it != parameters_.end() && it->second;
}

void Animator::set_bool(const std::string& name, bool value) {
    auto it = parameters_.find(name);
    // Setting the same value again leaves no trace line. A new name is stored and traced even when
    // it is false.
    if (it != parameters_.end() && it->second == value) return;
    parameters_[name] = value;
    Engine::get().trace().emit("param " + object().path() + " " + name + (value ? " true" : " false"));
}

void Animator::advance(double dt) {
    play_time += dt;
    // Keyframes follow plain time; speed scales the model's clips alone.
    if (!keys.empty()) apply(play_time);
    play_model(dt);
}

void Animator::play_model(double dt) {
    // A negative speed counts as zero: clips stand still rather than run backwards.
    const double rate = double(std::max(0.0f, speed));
    const MeshRenderer* r = object().find<MeshRenderer>();
    const Model* m = r ? r->model() : nullptr;
    if (!m || m->clips.empty()) {
        pose_.clear();
        return;
    }
    std::string want;
    // The map is sorted by name, so with "run" and "walk" both on, "run" wins if the model has it.
    // Parameters without a clip of that name are passed over.
    for (const auto& [name, on] : parameters_)
        if (on && m->find_clip(name)) {
            want = name;
            break;
        }
    if (want.empty()) want = m->find_clip(clip) ? clip : (m->find_clip("idle") ? "idle" : "");
    if (want != playing_) {
        previous_ = playing_;
        previous_time_ = playing_time_;
        playing_ = want;
        // phase offsets just a start from nothing, where there is also no fade. Later switches
        // begin the new clip at 0 and let the old one carry on from its own time.
        playing_time_ = previous_.empty() ? double(phase) : 0.0;
        blend_ = previous_.empty() || fade <= 0 ? 1.0f : 0.0f;
    } else {
        playing_time_ += dt * rate;
        previous_time_ += dt * rate;
        // Uses dt, not the scaled rate, so a fade lasts as long at any speed: with fade 0.2 and dt
        // 0.05 the blend grows by 0.25 a call.
        blend_ = fade > 0 ? std::min(1.0f, blend_ + float(dt) / fade) : 1.0f;
    }
    // The order matters: rest pose first, the outgoing clip at full weight, then the incoming one
    // over it by blend_.
    pose_ = m->rest_pose();
    if (blend_ < 1)
        if (const ModelClip* c = m->find_clip(previous_)) m->sample(*c, previous_time_, true, 1.0f, pose_);
    if (const ModelClip* c = m->find_clip(playing_)) m->sample(*c, playing_time_, true, blend_, pose_);
}

void Animator::apply(double time) {
    if (keys.empty()) return;
    auto earlier = [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; };
    // The search below relies on time order. The stable sort keeps keys of equal time as they were
    // listed, and the last of them wins.
    if (!std::is_sorted(keys.begin(), keys.end(), earlier)) std::stable_sort(keys.begin(), keys.end(), earlier);
    const double len = length();
    double t = time;
    // With a length of 2, time 5 becomes 1. The clamp then holds the first key for times before
    // it.
    if (loop && len > 0) t = std::fmod(time, len);
    t = std::clamp(t, double(keys.front().time), len);

    // Each channel blends between the keys around t that carry it.
    const AnimationKey *pa = nullptr, *pb = nullptr, *ra = nullptr, *rb = nullptr;
    // A key may carry one channel and not the other. With positions at 0 and 2 and a lone rotation
    // at 1, t = 1 still blends the positions half and half.
    for (const AnimationKey& k : keys) {
        if (k.has_position()) {
            if (k.time <= t) pa = &k;
            else if (!pb) pb = &k;
        }
        if (k.has_rotation()) {
            if (k.time <= t) ra = &k;
            else if (!rb) rb = &k;
        }
    }
    auto weight = [t](const AnimationKey& a, const AnimationKey& b) {
        return b.time > a.time ? float((t - a.time) / (b.time - a.time)) : 1.0f;
    };
    Object& o = object();
    // With keys on one side of t alone, the nearest is held. A channel that no key carries leaves
    // the object's own value untouched.
    if (pa || pb) {
        if (!pa) o.set_local_position(pb->position);
        else if (!pb) o.set_local_position(pa->position);
        else o.set_local_position(glm::mix(pa->position, pb->position, weight(*pa, *pb)));
    }
    if (ra || rb) {
        if (!ra) o.set_local_rotation(euler_to_quat(rb->rotation));
        else if (!rb) o.set_local_rotation(euler_to_quat(ra->rotation));
        else o.set_local_rotation(glm::slerp(euler_to_quat(ra->rotation), euler_to_quat(rb->rotation), weight(*ra, *rb)));
    }
}

void Animator::on_live() {
    play_time = 0;
    // An empty name makes the next clip count as a first start, with phase and without a fade.
    playing_.clear();
    previous_.clear();
    pose_.clear();
    // Places the object at its first key before any advance.
    if (!keys.empty()) apply(0);
    Engine::get().notify_live(*this, true);
}
void Animator::on_dead() { Engine::get().notify_live(*this, false); }

}  // namespace velmora
