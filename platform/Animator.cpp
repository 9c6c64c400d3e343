/*
 * Reads an animator's clip and boolean parameters from content and traces parameter changes; going
 * live or dead is passed on to the engine.
 */
#include "platform/Animator.h"

#include "platform/Engine.h"
#include "platform/FieldTraits.h"

namespace velmora {

// Parameters are written as {"walk": false, ...}.

template <> struct FieldTraits<std::map<std::string, bool>> : NoInit<std::map<std::string, bool>> {
    static void read(std::map<std::string, bool>& v, const nlohmann::json& j, BindContext& ctx, const std::string& p) {
        if (!j.is_object()) field_type_error(ctx, p, "an object of boolean parameters", j);
        // Content replaces the whole map, so names it leaves out do not survive from before.
        v.clear();
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!it.value().is_boolean()) field_type_error(ctx, p + "/" + it.key(), "a boolean", it.value());
            v[it.key()] = it.value().get<bool>();
        }
    }
};

void Animator::describe(ClassBuilder<Animator>& d) {
    d.field("clip", &Animator::clip).field("parameters", &Animator::parameters_);
}

bool Animator::get_bool(const std::string& name) const {
    auto it = parameters_.find(name);
    // A name that was never set reads as false, and asking for it does not add it.
    return it != parameters_.end() && it->second;
}

void Animator::set_bool(const std::string& name, bool value) {
    auto it = parameters_.find(name);
    // A missing name is not the same as a stored false: the first set_bool("walk", false) is
    // stored and traced, a second one is not.
    if (it != parameters_.end() && it->second == value) return;
    parameters_[name] = value;
    Engine::get().trace().emit("param " + object().path() + " " + name + (value ? " true" : " false"));
}

void Animator::on_live() { Engine::get().notify_live(*this, true); }
void Animator::on_dead() { Engine::get().notify_live(*this, false); }

}  // namespace velmora
