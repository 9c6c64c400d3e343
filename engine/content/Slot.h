#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/core/ContentFault.h"
#include "engine/core/Handle.h"
#include "engine/scene/Object.h"

namespace velmora {

// Which class and member a slot belongs to, so a fault can name them.
struct SlotMeta {
    const char* cls = "";
    const char* member = "";
    void set(const char* c, const char* m) {
        cls = c;
        member = m;
    }
    [[noreturn]] void fault(const std::string& message) const { throw ContentFault(cls, member, message); }
    // Kept out of its callers: inlined into them, gcc 12 takes the message's moved string
    // for one past its end (false -Warray-bounds and -Wstringop-overflow).
    [[noreturn, gnu::noinline]] void fault_empty_reference(const char* kind) const {
        fault(std::string("empty ") + kind + " reference");
    }
};

// One scene object, filled by the scene content. Reading it empty is a content fault.
class Slot {
public:
    Slot() = default;
    explicit Slot(Object* o) { set(o); }
    void set(Object* o) { h_ = o ? o->handle() : Handle<Object>(); }
    Object* get_or_null() const { return h_.get(); }
    Object& get() const {
        if (Object* o = h_.get()) return *o;
        meta.fault("empty slot");
    }
    Object* operator->() const { return &get(); }
    Object& operator*() const { return get(); }
    explicit operator bool() const { return h_.get() != nullptr; }
    void on() const { get().on(); }
    void off() const { get().off(); }
    void set_active(bool a) const { get().set_active(a); }
    Object& child(std::size_t i) const { return get().child(i); }
    template <class T> T& component() const { return get().template get<T>(); }

    SlotMeta meta;

private:
    Handle<Object> h_;
};

// An ordered array of scene objects. An index outside it is a content fault.
class SlotArray {
public:
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    Object& operator[](std::size_t i) const { return at(i); }
    Object& at(std::size_t i) const {
        if (i >= items_.size())
            meta.fault("index " + std::to_string(i) + " outside the array (size " + std::to_string(items_.size()) + ")");
        if (Object* o = items_[i].get()) return *o;
        meta.fault("entry " + std::to_string(i) + " is empty");
    }
    // Index from script arithmetic (may be negative).
    Object& at_int(long long i) const {
        if (i < 0) meta.fault("index " + std::to_string(i) + " outside the array (size " + std::to_string(items_.size()) + ")");
        return at(std::size_t(i));
    }
    void push_back(Object* o) { items_.push_back(o ? o->handle() : Handle<Object>()); }
    void clear() { items_.clear(); }
    Object* get_or_null(std::size_t i) const { return i < items_.size() ? items_[i].get() : nullptr; }

    SlotMeta meta;

private:
    std::vector<Handle<Object>> items_;
};

// A reference to a component of a given kind on a scene object.
template <class T>
class Ref {
public:
    Ref() = default;
    void set(T* c) { h_ = c ? c->handle() : Handle<Component>(); }
    T* get_or_null() const { return static_cast<T*>(h_.get()); }
    T& get() const {
        if (T* c = get_or_null()) return *c;
        meta.fault_empty_reference(T::kind_name());
    }
    T* operator->() const { return &get(); }
    T& operator*() const { return get(); }
    explicit operator bool() const { return h_.get() != nullptr; }

    SlotMeta meta;

private:
    Handle<Component> h_;
};

template <class T>
class RefArray {
public:
    std::size_t size() const { return items_.size(); }
    T& operator[](std::size_t i) const {
        if (i >= items_.size())
            meta.fault("index " + std::to_string(i) + " outside the array (size " + std::to_string(items_.size()) + ")");
        if (auto* c = static_cast<T*>(items_[i].get())) return *c;
        meta.fault("entry " + std::to_string(i) + " is empty");
    }
    void push_back(T* c) { items_.push_back(c ? c->handle() : Handle<Component>()); }
    void clear() { items_.clear(); }

    SlotMeta meta;

private:
    std::vector<Handle<Component>> items_;
};

// An asset (material, texture, audio clip) named in the scene file's "assets".
template <class T>
class AssetRef {
public:
    void set(std::shared_ptr<T> a) { p_ = std::move(a); }
    T* get_or_null() const { return p_.get(); }
    T& get() const {
        if (p_) return *p_;
        meta.fault_empty_reference(T::kind_name());
    }
    T* operator->() const { return &get(); }
    const std::shared_ptr<T>& shared() const { return p_; }
    explicit operator bool() const { return bool(p_); }

    SlotMeta meta;

private:
    std::shared_ptr<T> p_;
};

template <class T>
class AssetArray {
public:
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const std::shared_ptr<T>& operator[](std::size_t i) const {
        if (i >= items_.size())
            meta.fault("index " + std::to_string(i) + " outside the array (size " + std::to_string(items_.size()) + ")");
        return items_[i];
    }
    void push_back(std::shared_ptr<T> a) { items_.push_back(std::move(a)); }
    void clear() { items_.clear(); }

    SlotMeta meta;

private:
    std::vector<std::shared_ptr<T>> items_;
};

}  // namespace velmora
