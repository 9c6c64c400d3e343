/*
 * Turns JSON values of a scene file into typed fields and refuses what does not fit, naming the
 * place by a path such as "/size/1". Scalars check type and range before converting, and vectors
 * and action arguments go through the same checks. Button actions are also resolved here, so an
 * unknown class, operation or target is reported at load and not at the click. The code relies on
 * ctx.fail not returning: lines after a failed check assume the check passed.
 */
#include "engine/content/FieldTraits.h"

#include <cmath>
#include <limits>

namespace velmora {

// The integer test must come before the general number test, which integers also pass. An object
// is what remains once the other kinds are ruled out.
const char* json_type_name(const nlohmann::json& j) {
    if (j.is_null()) return "null";
    if (j.is_boolean()) return "a boolean";
    if (j.is_number_integer()) return "an integer";
    if (j.is_number()) return "a number";
    if (j.is_string()) return "a string";
    if (j.is_array()) return "an array";
    return "an object";
}

// The unreachable mark is a promise to the compiler that ctx.fail leaves by other means; if it
// ever returned, behaviour would be undefined.
void field_type_error(BindContext& ctx, const std::string& ptr, const char* wanted, const nlohmann::json& j) {
    ctx.fail(ptr, std::string("wrong type: expected ") + wanted + ", found " + json_type_name(j));
    __builtin_unreachable();
}

// Whole numbers written with a fraction are accepted: 3.0 reads as 3, while 2.5 is refused. The
// range is tested as a double before the cast, since casting an out-of-range double to int is
// undefined; 3000000000 fails because it exceeds 2147483647.
void FieldTraits<int>::read(int& v, const nlohmann::json& j, BindContext& ctx, const std::string& p) {
    if (!j.is_number()) field_type_error(ctx, p, "an integer", j);
    double d = j.get<double>();
    if (d != std::floor(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        field_type_error(ctx, p, "a 32-bit integer", j);
    v = int(d);
}

// A number of the file as a float; one past a float's range (1e300) is refused, not
// turned into infinity.
static float float_of(const nlohmann::json& j, BindContext& ctx, const std::string& p) {
    const double d = j.get<double>();
    // Written as a negated "within range" so that a NaN, which fails every comparison, is refused
    // as well.
    if (!(std::fabs(d) <= double(std::numeric_limits<float>::max())))
        ctx.fail(p, "a number past the range of a float (" + j.dump() + ")");
    return float(d);
}

void FieldTraits<float>::read(float& v, const nlohmann::json& j, BindContext& ctx, const std::string& p) {
    if (!j.is_number()) field_type_error(ctx, p, "a number", j);
    v = float_of(j, ctx, p);
}

// The length must match exactly, so a vec3 takes neither 2 nor 4 numbers. A bad element is
// reported under its own index, counted from 0. Elements are stored as they are read, so a failure
// at the second leaves the first already changed.
template <int N, class V>
static void read_vec(V& v, const nlohmann::json& j, BindContext& ctx, const std::string& p, const char* wanted) {
    if (!j.is_array() || j.size() != N) field_type_error(ctx, p, wanted, j);
    for (int k = 0; k < N; ++k) {
        if (!j[k].is_number()) field_type_error(ctx, p + "/" + std::to_string(k), "a number", j[k]);
        v[k] = float_of(j[k], ctx, p + "/" + std::to_string(k));
    }
}

void FieldTraits<glm::vec2>::read(glm::vec2& v, const nlohmann::json& j, BindContext& ctx, const std::string& p) {
    read_vec<2>(v, j, ctx, p, "an array of 2 numbers");
}
void FieldTraits<glm::vec3>::read(glm::vec3& v, const nlohmann::json& j, BindContext& ctx, const std::string& p) {
    read_vec<3>(v, j, ctx, p, "an array of 3 numbers");
}
void FieldTraits<glm::vec4>::read(glm::vec4& v, const nlohmann::json& j, BindContext& ctx, const std::string& p) {
    read_vec<4>(v, j, ctx, p, "an array of 4 numbers");
}

// Replaces the whole list. Each action is checked completely before it is appended, so v holds
// only actions that passed.
void FieldTraits<std::vector<ButtonAction>>::read(std::vector<ButtonAction>& v, const nlohmann::json& j,
                                                  BindContext& ctx, const std::string& p) {
    if (!j.is_array()) field_type_error(ctx, p, "an array of actions", j);
    v.clear();
    for (std::size_t k = 0; k < j.size(); ++k) {
        std::string pk = p + "/" + std::to_string(k);
        const auto& a = j[k];
        if (!a.is_object()) field_type_error(ctx, pk, "an action object", a);
        // Unknown keys are refused so that a misspelt "setActive" is named in the error instead of
        // being ignored.
        for (auto it = a.begin(); it != a.end(); ++it)
            if (it.key() != "target" && it.key() != "call" && it.key() != "arg" && it.key() != "setActive")
                ctx.fail(pk + "/" + it.key(), "unknown field \"" + it.key() + "\" of an action");
        if (!a.contains("target") || !a["target"].is_string()) ctx.fail(pk + "/target", "missing or not a string");
        ButtonAction act;
        act.target_path = a["target"].get<std::string>();
        Object* target = ctx.resolve_object(act.target_path, pk + "/target");
        // The handle is what a click uses to reach the object; the path is kept beside it for
        // fault messages once the object is gone.
        act.target = target->handle();
        if (a.contains("setActive")) {
            if (a.contains("call")) ctx.fail(pk, "an action either calls an operation or sets an object active");
            if (!a["setActive"].is_boolean()) field_type_error(ctx, pk + "/setActive", "a boolean", a["setActive"]);
            act.set_active = a["setActive"].get<bool>();
        } else if (a.contains("call")) {
            if (!a["call"].is_string()) field_type_error(ctx, pk + "/call", "\"Class.operation\"", a["call"]);
            std::string call = a["call"].get<std::string>();
            // Splits at the first dot: "AudioSource.Play" gives class "AudioSource" and operation
            // "Play". Any later dot stays in the operation's name.
            auto dot = call.find('.');
            if (dot == std::string::npos) ctx.fail(pk + "/call", "expected \"Class.operation\"");
            std::string cls = call.substr(0, dot);
            act.op = call.substr(dot + 1);
            act.cls = ctx.find_class(cls);
            if (!act.cls) ctx.fail(pk + "/call", "unknown class \"" + cls + "\"");
            const OpDesc* op = act.cls->op(act.op);
            if (!op) ctx.fail(pk + "/call", cls + " has no operation \"" + act.op + "\"");
            bool carries = false;
            // Compares class descriptors by pointer, the same test run_button_actions uses to pick
            // the script.
            for (auto& c : target->components())
                if (c->desc() == act.cls) carries = true;
            if (!carries) ctx.fail(pk + "/target", "object \"" + act.target_path + "\" carries no " + cls);
            const std::string pa = pk + "/arg";
            // The operation's declared kind decides how "arg" is read, so the value stored in
            // act.arg has the type the operation expects. A missing argument is an error for the
            // three kinds that take one, and a superfluous one is an error for None.
            switch (op->arg) {
                case ArgKind::None:
                    if (a.contains("arg")) ctx.fail(pa, act.op + " takes no argument");
                    break;
                case ArgKind::Int: {
                    if (!a.contains("arg")) ctx.fail(pk, act.op + " takes an integer \"arg\"");
                    int i = 0;
                    // Uses the int field's reader, so 2.0 is taken as 2 and 2.5 is refused here
                    // too.
                    FieldTraits<int>::read(i, a["arg"], ctx, pa);
                    act.arg = i;
                    break;
                }
                case ArgKind::Float: {
                    if (!a.contains("arg")) ctx.fail(pk, act.op + " takes a number \"arg\"");
                    float f = 0;
                    FieldTraits<float>::read(f, a["arg"], ctx, pa);
                    act.arg = f;
                    break;
                }
                case ArgKind::String: {
                    if (!a.contains("arg")) ctx.fail(pk, act.op + " takes a string \"arg\"");
                    std::string s;
                    FieldTraits<std::string>::read(s, a["arg"], ctx, pa);
                    act.arg = s;
                    break;
                }
            }
        } else {
            // An action with a target alone would do nothing, so it is refused.
            ctx.fail(pk, "an action has \"call\" or \"setActive\"");
        }
        v.push_back(std::move(act));
    }
}

}  // namespace velmora
