/*
 * Binds a particle effect's scene fields, with checked readers for its kind and count, and stamps
 * the start time whenever it goes live. Both readers are specialised ahead of describe, because a
 * template specialisation must be declared before its first use.
 */
#include "engine/components/ParticleEffect.h"

#include "engine/core/Engine.h"
#include "engine/content/FieldTraits.h"

namespace velmora {

template <> struct FieldTraits<ParticleEffect::Kind> : NoInit<ParticleEffect::Kind> {
    static void read(ParticleEffect::Kind& v, const nlohmann::json& j, BindContext& ctx, const std::string& p) {
        std::string name;
        FieldTraits<std::string>::read(name, j, ctx, p);
        if (name == "fire") v = ParticleEffect::Kind::Fire;
        else if (name == "smoke") v = ParticleEffect::Kind::Smoke;
        else if (name == "burst") v = ParticleEffect::Kind::Burst;
        else if (name == "sparkle") v = ParticleEffect::Kind::Sparkle;
        else ctx.fail(p, "unknown effect \"" + name + "\" (fire, smoke, burst or sparkle)");
    }
};

// Count is a type of its own so that this range check applies to particle counts and not to every
// int field. Both ends are allowed: 1 and 4000 pass, 0 and 4001 are refused.
template <> struct FieldTraits<ParticleEffect::Count> : NoInit<ParticleEffect::Count> {
    static void read(ParticleEffect::Count& v, const nlohmann::json& j, BindContext& ctx, const std::string& p) {
        FieldTraits<int>::read(v.n, j, ctx, p);
        if (v.n < 1 || v.n > ParticleEffect::kMaxCount)
            ctx.fail(p, "a count of particles from 1 to " + std::to_string(ParticleEffect::kMaxCount) + ", not " +
                            std::to_string(v.n));
    }
};

void ParticleEffect::describe(ClassBuilder<ParticleEffect>& d) {
    d.field("effect", &ParticleEffect::effect)
        .field("count", &ParticleEffect::count)
        .field("size", &ParticleEffect::size)
        .field("radius", &ParticleEffect::radius)
        .field("height", &ParticleEffect::height)
        .field("period", &ParticleEffect::period)
        .field("color", &ParticleEffect::color);
}

// Overwritten on every switch-on, so an effect turned off and on again starts its cycle afresh.
void ParticleEffect::on_live() { started_ = Engine::get().time(); }

}  // namespace velmora
