#pragma once
#include <string>

#include "engine/core/Handle.h"

namespace velmora {

class Object;
struct ClassDesc;
struct KindInfo;

// Base of every component: built-in kinds (colliders, camera, audio source, ...) and the
// game's scripts. A component is live while it is enabled and its object is active in
// the hierarchy; built-in kinds react to going live or dead (a sound plays, a camera
// renders), scripts get their events.
class Component {
public:
    Component() : cell_(this) {}
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& object() const { return *object_; }
    bool enabled() const { return enabled_; }
    // Traced as "enable PATH KIND" / "disable PATH KIND" when it changes.
    void set_enabled(bool enabled);
    void enable() { set_enabled(true); }
    void disable() { set_enabled(false); }
    bool live() const { return live_; }
    bool should_be_live() const;

    // The kind's name as scene files write it ("BoxCollider", "Gamemanager").
    virtual const char* kind() const = 0;
    // The class description (engine/content/Registry.h), for kinds made from scene files.
    const ClassDesc* desc() const;
    const KindInfo* kind_info() const { return kind_info_; }
    void set_desc(const KindInfo* d) { kind_info_ = d; }

    // Removal is deferred to the end of the frame (a script removing itself).
    void remove();
    bool remove_requested() const { return remove_requested_; }

    Handle<Component> handle() const { return cell_.handle(); }

    // Engine side.
    void attach(Object* o) { object_ = o; }
    void set_initial_enabled(bool e) { enabled_ = e; }  // loader: no events, no trace
    void go_live();      // first half of activation (scripts: awake, on_enable)
    void go_started();   // second half (scripts: start, once)
    void go_dead();      // scripts: on_disable, and their sequences end
    void clear_cell() { cell_.clear(); }

protected:
    virtual void on_live() {}
    virtual void on_started() {}
    virtual void on_dead() {}

private:
    Object* object_ = nullptr;
    const KindInfo* kind_info_ = nullptr;
    bool enabled_ = true;
    bool live_ = false;
    bool remove_requested_ = false;
    HandleCell<Component> cell_;
};

}  // namespace velmora
