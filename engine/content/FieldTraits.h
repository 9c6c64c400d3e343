/*
 * Turns values of a parsed scene file into typed C++ members. ClassBuilder::field picks the
 * FieldTraits specialization that matches a member's type and calls its init on a new component
 * and its read when the file gives a value. Numbers, strings and vectors are checked and copied,
 * while slots and references ask the BindContext for the object or asset they name, so that target
 * has to exist before the read. A value of the wrong shape goes to field_type_error, which does
 * not return, so the code after a check can rely on the type. RecordBuilder applies the same
 * scheme to lists of plain structs.
 */
#pragma once
// How scene-file values are read into the fields of components. Included by the .cpp
// files that describe classes.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include "engine/content/Json.h"
#include <string>
#include <vector>

#include "engine/assets/AudioClip.h"
#include "engine/content/ButtonAction.h"
#include "engine/core/Euler.h"
#include "engine/assets/Material.h"
#include "engine/scene/Object.h"
#include "engine/content/Registry.h"
#include "engine/content/Slot.h"
#include "engine/assets/Texture.h"

namespace velmora {

const char* json_type_name(const nlohmann::json& j);
[[noreturn]] void field_type_error(BindContext& ctx, const std::string& ptr, const char* wanted,
                                   const nlohmann::json& j);

template <class T>
struct FieldTraits {
    // The condition depends on T, so it fires when a field type without a specialization is used
    // and not when this header is merely included.
    static_assert(sizeof(T) == 0, "no scene-file reader for this field type");
};

// ClassBuilder::field calls init whatever the member's type is, so types that carry no slot
// metadata inherit this empty one.
template <class M> struct NoInit {
    static void init(M&, const char*, const char*) {}
};

template <> struct FieldTraits<bool> : NoInit<bool> {
    static void read(bool& v, const nlohmann::json& j, BindContext& ctx, const std::string& p) {
        // There is no conversion from other types: 1 and "true" are refused.
        if (!j.is_boolean()) field_type_error(ctx, p, "a boolean", j);
        v = j.get<bool>();
    }
};
template <> struct FieldTraits<int> : NoInit<int> {
    static void read(int& v, const nlohmann::json& j, BindContext& ctx, const std::string& p);
};
template <> struct FieldTraits<float> : NoInit<float> {
    static void read(float& v, const nlohmann::json& j, BindContext& ctx, const std::string& p);
};
template <> struct FieldTraits<std::string> : NoInit<std::string> {
    static void read(std::string& v, const nlohmann::json& j, BindContext& ctx, const std::string& p) {
        if (!j.is_string()) field_type_error(ctx, p, "a string", j);
        v = j.get<std::string>();
    }
};
template <> struct FieldTraits<glm::vec2> : NoInit<glm::vec2> {
    static void read(glm::vec2& v, const nlohmann::json& j, BindContext& ctx, const std::string& p);
};
template <> struct FieldTraits<glm::vec3> : NoInit<glm::vec3> {
    static void read(glm::vec3& v, const nlohmann::json& j, BindContext& ctx, const std::string& p);
};
template <> struct FieldTraits<glm::vec4> : NoInit<glm::vec4> {
    static void read(glm::vec4& v, const nlohmann::json& j, BindContext& ctx, const std::string& p);
};
// Quaternions are written as Euler angles in degrees.
template <> struct FieldTraits<glm::quat> : NoInit<glm::quat> {
    static void read(glm::quat& v, const nlohmann::json& j, BindContext& ctx, const std::string& p) {
        glm::vec3 e;
        // The vec3 reader checks the shape, so a malformed rotation is reported just like a
        // malformed vector.
        FieldTraits<glm::vec3>::read(e, j, ctx, p);
        v = euler_to_quat(e);
    }
};

template <> struct FieldTraits<Slot> {
    // ClassDesc::create runs this before a value is read, so the slot knows its class and member
    // name even if the file leaves the field out.
    static void init(Slot& s, const char* cls, const char* m) { s.meta.set(cls, m); }
    static void read(Slot& s, const nlohmann::json& j, BindContext& ctx, const std::string& p) {
        // null is how a file writes an empty slot. A path that matches no object is an error in
        // the resolver and does not leave the slot empty.
        if (j.is_null()) return s.set(nullptr);
        if (!j.is_string()) field_type_error(ctx, p, "an object path", j);
        s.set(ctx.resolve_object(j.get<std::string>(), p));
    }
};
template <> struct FieldTraits<SlotArray> {
    static void init(SlotArray& s, const char* cls, const char* m) { s.meta.set(cls, m); }
    static void read(SlotArray& s, const nlohmann::json& j, BindContext& ctx, const std::string& p) {
        if (!j.is_array()) field_type_error(ctx, p, "an array of object paths", j);
        // Reading replaces what the array held, so entries put in by a constructor do not survive.
        s.clear();
        for (std::size_t k = 0; k < j.size(); ++k) {
            // Errors point at the element: element 2 of ".../targets" is reported as
            // ".../targets/2".
            std::string pk = p + "/" + std::to_string(k);
            // A null element still takes its place, so ["a", null, "b"] gives three entries and
            // indices match the file.
            if (j[k].is_null()) {
                s.push_back(nullptr);
                continue;
            }
            if (!j[k].is_string()) field_type_error(ctx, pk, "an object path", j[k]);
            s.push_back(ctx.resolve_object(j[k].get<std::string>(), pk));
        }
    }
};

// Finds a component in two steps: the path names an object, and the component is then looked up on
// it by type. The result is null for a JSON null alone, since a missing object or component ends
// the load.
template <class C>
C* resolve_component(BindContext& ctx, const nlohmann::json& j, const std::string& p) {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) field_type_error(ctx, p, "a path to an object with a component", j);
    Object* o = ctx.resolve_object(j.get<std::string>(), p);
    C* c = o->find<C>();
    if (!c) ctx.fail(p, "object \"" + j.get<std::string>() + "\" carries no " + C::kind_name());
    return c;
}

template <class C> struct FieldTraits<Ref<C>> {
    static void init(Ref<C>& r, const char* cls, const char* m) { r.meta.set(cls, m); }
    static void read(Ref<C>& r, const nlohmann::json& j, BindContext& ctx, const std::string& p) {
        // Null and type checks happen in resolve_component, so a JSON null clears the reference.
        r.set(resolve_component<C>(ctx, j, p));
    }
};
template <class C> struct FieldTraits<RefArray<C>> {
    static void init(RefArray<C>& r, const char* cls, const char* m) { r.meta.set(cls, m); }
    static void read(RefArray<C>& r, const nlohmann::json& j, BindContext& ctx, const std::string& p) {
        if (!j.is_array()) field_type_error(ctx, p, "an array of paths", j);
        r.clear();
        // Null elements are pushed as null pointers, which keeps positions equal to those in the
        // file.
        for (std::size_t k = 0; k < j.size(); ++k) r.push_back(resolve_component<C>(ctx, j[k], p + "/" + std::to_string(k)));
    }
};

// Chooses the context's lookup from the asset type at compile time. The branches return different
// pointer types, so a plain if would not compile. Types other than the three tested ones fall
// through to the clip lookup, so a new asset type needs its own branch.
template <class A>
std::shared_ptr<A> resolve_asset(BindContext& ctx, const nlohmann::json& j, const std::string& p) {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) field_type_error(ctx, p, "an asset name", j);
    const std::string n = j.get<std::string>();
    if constexpr (std::is_same_v<A, Material>) return ctx.material(n, p);
    else if constexpr (std::is_same_v<A, Texture>) return ctx.texture(n, p);
    else if constexpr (std::is_same_v<A, Model>) return ctx.model(n, p);
    else return ctx.clip(n, p);
}

template <class A> struct FieldTraits<AssetRef<A>> {
    static void init(AssetRef<A>& r, const char* cls, const char* m) { r.meta.set(cls, m); }
    static void read(AssetRef<A>& r, const nlohmann::json& j, BindContext& ctx, const std::string& p) {
        r.set(resolve_asset<A>(ctx, j, p));
    }
};
template <class A> struct FieldTraits<AssetArray<A>> {
    static void init(AssetArray<A>& r, const char* cls, const char* m) { r.meta.set(cls, m); }
    static void read(AssetArray<A>& r, const nlohmann::json& j, BindContext& ctx, const std::string& p) {
        if (!j.is_array()) field_type_error(ctx, p, "an array of asset names", j);
        r.clear();
        for (std::size_t k = 0; k < j.size(); ++k) r.push_back(resolve_asset<A>(ctx, j[k], p + "/" + std::to_string(k)));
    }
};

// A full specialization is preferred over the std::vector<R> one below, so this list is not read
// through a describe function.
template <> struct FieldTraits<std::vector<ButtonAction>> : NoInit<std::vector<ButtonAction>> {
    static void read(std::vector<ButtonAction>& v, const nlohmann::json& j, BindContext& ctx, const std::string& p);
};

// Plain records (a list of level records): each record type has
//     static void describe(RecordBuilder<R>& d) { d.field("level", &R::level); ... }
template <class R>
class RecordBuilder {
public:
    struct Field {
        std::string name;
        std::function<void(R&, const nlohmann::json&, BindContext&, const std::string&)> read;
    };
    template <class M>
    RecordBuilder& field(const char* name, M R::*member) {
        // The lambda keeps the member pointer and not a record, so one table entry serves
        // whichever record is passed in. It also hides M, which lets members of different types
        // share one list.
        fields.push_back(Field{name, [member](R& r, const nlohmann::json& j, BindContext& ctx, const std::string& p) {
                                   FieldTraits<M>::read(r.*member, j, ctx, p);
                               }});
        return *this;
    }
    std::vector<Field> fields;
};

template <class R> struct FieldTraits<std::vector<R>> {
    static void init(std::vector<R>&, const char*, const char*) {}
    static void read(std::vector<R>& v, const nlohmann::json& j, BindContext& ctx, const std::string& p) {
        // Built once per record type, at the first read, and then shared. Initialization of a
        // local static is thread-safe, and the table is const afterwards.
        static const RecordBuilder<R> desc = [] {
            RecordBuilder<R> b;
            R::describe(b);
            return b;
        }();
        if (!j.is_array()) field_type_error(ctx, p, "an array of records", j);
        v.clear();
        for (std::size_t k = 0; k < j.size(); ++k) {
            std::string pk = p + "/" + std::to_string(k);
            if (!j[k].is_object()) field_type_error(ctx, pk, "a record (JSON object)", j[k]);
            // Value-initialized, so a member the file leaves out has its default or zero and not
            // an indeterminate value.
            R r{};
            for (auto it = j[k].begin(); it != j[k].end(); ++it) {
                const Field* f = nullptr;
                for (auto& fd : desc.fields)
                    if (fd.name == it.key()) f = &fd;
                // A misspelt key stops the load here. A described field that is absent is not
                // reported.
                if (!f) ctx.fail(pk + "/" + it.key(), "unknown field \"" + it.key() + "\"");
                f->read(r, it.value(), ctx, pk + "/" + it.key());
            }
            // The record joins the list after its keys have been read, so the list holds no
            // half-filled record.
            v.push_back(std::move(r));
        }
    }
    using Field = typename RecordBuilder<R>::Field;
};

}  // namespace velmora
