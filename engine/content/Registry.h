#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/KindInfo.h"
#include "engine/sequence/Sequence.h"

namespace velmora {

class Object;
class Material;
struct Texture;
struct AudioClip;
class Model;
struct ClassDesc;

// The argument of a public operation: none, an int, a float or a text.
using OpArg = std::variant<std::monostate, int, float, std::string>;
enum class ArgKind { None, Int, Float, String };
const char* arg_kind_name(ArgKind k);

// What the scene loader offers field readers: resolving paths and asset names, and
// refusing the file with a JSON pointer and a cause.
class BindContext {
public:
    virtual ~BindContext() = default;
    virtual Object* resolve_object(const std::string& path, const std::string& pointer) = 0;
    virtual std::shared_ptr<Material> material(const std::string& name, const std::string& pointer) = 0;
    virtual std::shared_ptr<Texture> texture(const std::string& name, const std::string& pointer) = 0;
    virtual std::shared_ptr<AudioClip> clip(const std::string& name, const std::string& pointer) = 0;
    virtual const ClassDesc* find_class(const std::string& name) const = 0;
    [[noreturn]] virtual void fail(const std::string& pointer, const std::string& message) = 0;
    virtual std::shared_ptr<Model> model(const std::string& name, const std::string& pointer) = 0;
};

struct FieldDesc {
    std::string name;
    std::function<void(Component&, const nlohmann::json&, BindContext&, const std::string& pointer)> read;
    std::function<void(Component&)> init;  // names the class and member in the field's slot
};

struct OpDesc {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const OpArg&)> call;
};

// A class described once: its fields, public operations and named sequences.
struct ClassDesc : KindInfo {
    bool is_script = false;
    std::function<std::unique_ptr<Component>()> make;
    std::vector<FieldDesc> fields;
    std::map<std::string, OpDesc, std::less<>> ops;

    const FieldDesc* field(const std::string& n) const;
    const OpDesc* op(std::string_view n) const;
    std::unique_ptr<Component> create() const;  // made, described and with its slots named
};

inline const ClassDesc* Component::desc() const { return static_cast<const ClassDesc*>(kind_info_); }

template <class T> struct FieldTraits;  // platform/FieldTraits.h

// The short description each class writes next to itself:
//
//     void CallAds::describe(ClassBuilder<CallAds>& d) {
//         d.op("showTopBanner", &CallAds::showTopBanner);
//     }
template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassDesc& d) : d_(d) {}

    template <class M, class B>
    ClassBuilder& field(const char* name, M B::*member) {
        static_assert(std::is_base_of_v<B, T>);
        d_.fields.push_back(FieldDesc{
            name,
            [member](Component& c, const nlohmann::json& j, BindContext& ctx, const std::string& ptr) {
                FieldTraits<M>::read(static_cast<T&>(c).*member, j, ctx, ptr);
            },
            [member, name](Component& c) { FieldTraits<M>::init(static_cast<T&>(c).*member, T::kind_name(), name); }});
        return *this;
    }
    ClassBuilder& op(const char* name, void (T::*fn)()) {
        d_.ops[name] = OpDesc{name, ArgKind::None, [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); }};
        return *this;
    }
    ClassBuilder& op(const char* name, void (T::*fn)(int)) {
        d_.ops[name] = OpDesc{name, ArgKind::Int,
                              [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(std::get<int>(a)); }};
        return *this;
    }
    ClassBuilder& op(const char* name, void (T::*fn)(float)) {
        d_.ops[name] = OpDesc{name, ArgKind::Float,
                              [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(std::get<float>(a)); }};
        return *this;
    }
    ClassBuilder& op(const char* name, void (T::*fn)(const std::string&)) {
        d_.ops[name] = OpDesc{name, ArgKind::String, [fn](Component& c, const OpArg& a) {
                                  (static_cast<T&>(c).*fn)(std::get<std::string>(a));
                              }};
        return *this;
    }
    ClassBuilder& sequence(const char* name, Sequence (T::*fn)()) {
        d_.sequences[name] = [fn](Component& c) { return (static_cast<T&>(c).*fn)(); };
        return *this;
    }

private:
    ClassDesc& d_;
};

// Class names to descriptions: built-in kinds and script classes alike.
class Registry {
public:
    template <class T>
    ClassDesc& add(bool is_script) {
        auto d = std::make_unique<ClassDesc>();
        d->name = T::kind_name();
        d->is_script = is_script;
        d->make = [] { return std::unique_ptr<Component>(new T()); };
        ClassBuilder<T> b(*d);
        T::describe(b);
        ClassDesc& ref = *d;
        classes_[d->name] = std::move(d);
        return ref;
    }
    template <class T> ClassDesc& add_script() { return add<T>(true); }
    template <class T> ClassDesc& add_builtin() { return add<T>(false); }

    const ClassDesc* find(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, std::unique_ptr<ClassDesc>, std::less<>> classes_;
};

// Calls an operation by name with an argument converted to what it takes; a wrong name
// or argument throws std::invalid_argument.
void call_operation(Component& target, const ClassDesc& desc, std::string_view op, const OpArg& arg);
// Converts a text argument (from a runner script) to what the operation takes.
OpArg parse_op_arg(ArgKind kind, const std::string& text);

}  // namespace velmora
