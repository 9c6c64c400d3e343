/*
 * Finds classes, fields and operations by name, makes components from their descriptions, and
 * calls operations with checked arguments. The tables are filled by the templates in the header
 * and only read here. Lookups answer an unknown name with null, while call_operation and
 * parse_op_arg throw std::invalid_argument.
 */
#include "engine/content/Registry.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace velmora {

const char* arg_kind_name(ArgKind k) {
    switch (k) {
        case ArgKind::None: return "no argument";
        case ArgKind::Int: return "an integer";
        case ArgKind::Float: return "a number";
        case ArgKind::String: return "a text";
    }
    return "?";
}

// Returns the first match from a linear search. The pointer aims into the vector, so adding a
// field later may invalidate it.
const FieldDesc* ClassDesc::field(const std::string& n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OpDesc* ClassDesc::op(std::string_view n) const {
    auto it = ops.find(n);
    return it == ops.end() ? nullptr : &it->second;
}

// The description is set here because later steps reach the fields through desc(), and the init
// hooks name the slots before a value is read.
std::unique_ptr<Component> ClassDesc::create() const {
    auto c = make();
    c->set_desc(this);
    for (auto& f : fields) f.init(*c);
    return c;
}

const ClassDesc* Registry::find(std::string_view name) const {
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : it->second.get();
}

// The map is ordered, so the names come out sorted.
std::vector<std::string> Registry::names() const {
    std::vector<std::string> out;
    for (auto& [n, d] : classes_) out.push_back(n);
    return out;
}

void call_operation(Component& target, const ClassDesc& desc, std::string_view op, const OpArg& arg) {
    const OpDesc* o = desc.op(op);
    if (!o) throw std::invalid_argument(desc.name + " has no operation \"" + std::string(op) + "\"");
    OpArg a = arg;
    // Accept a whole number where an int is wanted and any number where a float is.
    if (o->arg == ArgKind::Int && std::holds_alternative<float>(a)) {
        float f = std::get<float>(a);
        // 3.0 passes and becomes 3, while 2.5 is refused rather than rounded.
        if (f != std::floor(f)) throw std::invalid_argument(std::string(op) + " takes an integer");
        a = int(f);
    } else if (o->arg == ArgKind::Float && std::holds_alternative<int>(a)) {
        a = float(std::get<int>(a));
    }
    // After the conversions the held type must match the kind exactly, because the stored callers
    // use std::get, which throws on another alternative. An argument given to an operation that
    // takes none is refused too.
    bool ok = (o->arg == ArgKind::None && std::holds_alternative<std::monostate>(a)) ||
              (o->arg == ArgKind::Int && std::holds_alternative<int>(a)) ||
              (o->arg == ArgKind::Float && std::holds_alternative<float>(a)) ||
              (o->arg == ArgKind::String && std::holds_alternative<std::string>(a));
    if (!ok) throw std::invalid_argument(std::string(op) + " takes " + arg_kind_name(o->arg));
    o->call(target, a);
}

OpArg parse_op_arg(ArgKind kind, const std::string& text) {
    switch (kind) {
        case ArgKind::None:
            if (!text.empty()) throw std::invalid_argument("takes no argument");
            return std::monostate{};
        case ArgKind::Int: {
            char* end = nullptr;
            long v = std::strtol(text.c_str(), &end, 10);
            // A leftover character means the text was not all number, as in "12x". Empty text
            // needs its own test, since there the end pointer also sits on the terminator.
            if (text.empty() || *end) throw std::invalid_argument("takes an integer, not \"" + text + "\"");
            return int(v);
        }
        case ArgKind::Float: {
            char* end = nullptr;
            float v = std::strtof(text.c_str(), &end);
            if (text.empty() || *end) throw std::invalid_argument("takes a number, not \"" + text + "\"");
            return v;
        }
        case ArgKind::String: return text;
    }
    return std::monostate{};
}

}  // namespace velmora
