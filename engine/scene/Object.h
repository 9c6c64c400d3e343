#pragma once
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ContentFault.h"
#include "engine/core/Handle.h"

namespace velmora {

class Component;
class Scene;

// A scene object: name, tag, own active flag, parent, ordered children, transform and
// components. It is active in the hierarchy when it and all its ancestors are active.
class Object {
public:
    explicit Object(std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }

    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    // Switching an object on or off starts or stops everything it carries (traced as on/off).
    void set_active(bool active);
    void on() { set_active(true); }
    void off() { set_active(false); }

    Object* parent() const { return parent_; }
    std::size_t child_count() const { return children_.size(); }
    // Child by index; a missing child is a content fault.
    Object& child(std::size_t index) const;
    Object* child_or_null(std::size_t index) const;
    const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
    Object& add_child(std::unique_ptr<Object> child);
    std::unique_ptr<Object> detach_child(Object& child);
    // Siblings of the same name are told apart by "[k]" in paths.
    Object* find_child(const std::string& name, std::size_t nth = 0) const;

    // Local transform.
    glm::vec3 local_position() const { return local_position_; }
    glm::quat local_rotation() const { return local_rotation_; }
    glm::vec3 local_scale() const { return local_scale_; }
    void set_local_position(const glm::vec3& p) { local_position_ = p; moved(); }
    void set_local_rotation(const glm::quat& r) { local_rotation_ = r; moved(); }
    void set_local_scale(const glm::vec3& s) { local_scale_ = s; moved(); }
    // Counts every change of any object's transform or parent in the process, so that a
    // system can tell at a glance that nothing has moved since it last looked.
    static std::uint64_t transform_epoch() { return transform_epoch_; }
    // World transform (parents' scale is applied to positions, not to rotations).
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 forward() const;
    // Moves done by engine parts (physics, movers); not traced.
    void set_world_position(const glm::vec3& p);
    void set_world_rotation(const glm::quat& r);
    // Moves done by game code; traced as "place PATH X Y Z RX RY RZ" when the pose changes.
    void set_position(const glm::vec3& p);
    void set_rotation(const glm::quat& r);
    void place(const glm::vec3& p, const glm::quat& r);
    // Turns about a local axis by `degrees` (game code; not traced, it runs every frame).
    void rotate_local(const glm::vec3& axis, float degrees);

    // Components.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T> T* find() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c_removed(*c)) return t;
        return nullptr;
    }
    // A missing component is a content fault naming the kind and this object.
    template <class T> T& get() const {
        if (T* t = find<T>()) return *t;
        throw_missing_component(T::kind_name());
    }
    Component& add_component(std::unique_ptr<Component> c);
    template <class T, class... A> T& add(A&&... a) {
        auto c = std::make_unique<T>(std::forward<A>(a)...);
        T& ref = *c;
        add_component(std::move(c));
        return ref;
    }

    // Destroying is deferred to the end of the frame.
    void destroy();
    bool destroy_requested() const { return destroy_requested_; }
    // Keeps this root object (and its subtree) when the next scenes load.
    void dont_destroy_on_load();
    bool survives_loads() const { return survives_loads_; }
    void mark_survivor() { survives_loads_ = true; }

    Scene* scene() const;
    void set_scene(Scene* s) { scene_ = s; }
    std::string path() const;
    Handle<Object> handle() const { return cell_.handle(); }

    // Engine side of activation: recomputes hierarchy flags below and reports
    // components that gain or lose being live.
    void refresh_hierarchy(std::vector<Component*>& gained, std::vector<Component*>& lost);
    // Whether the parent (or, for a root, the world) counts as active.
    bool parent_active() const;
    void init_active(bool a) { active_self_ = a; }   // loader: no events, no trace
    void set_in_world(bool w) { in_world_ = w; }     // roots of the live scene and survivors
    void collect_components(std::vector<Component*>& out) const;  // depth first, in order
    void remove_component_now(Component& c);
    void clear_cell() { cell_.clear(); }

private:
    [[noreturn]] void throw_missing_component(const char* kind) const;
    static bool c_removed(const Component& c);
    void trace_place() const;
    glm::vec3 world_scale_hint() const;

    std::string name_;
    std::string tag_ = "Untagged";
    bool active_self_ = true;
    bool active_in_hierarchy_ = false;  // set by the engine once the object is in a live scene
    bool destroy_requested_ = false;
    bool survives_loads_ = false;
    bool in_world_ = false;
    Object* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    glm::vec3 local_position_{0.0f};
    glm::quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 local_scale_{1.0f};
    HandleCell<Object> cell_;

    static void moved() { ++transform_epoch_; }
    static inline std::uint64_t transform_epoch_ = 0;
};

}  // namespace velmora
