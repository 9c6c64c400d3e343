#pragma once
#include <memory>

namespace velmora {

// A weak reference to an engine-owned thing (object or component) that reads as empty
// once the thing is destroyed, so a slot never dangles.
template <class T>
class Handle {
public:
    Handle() = default;
    explicit Handle(std::shared_ptr<T*> cell) : cell_(std::move(cell)) {}
    T* get() const { return cell_ ? *cell_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return get() == o.get(); }

private:
    std::shared_ptr<T*> cell_;
};

// The owning side: creates the cell and clears it when the owner goes away.
template <class T>
class HandleCell {
public:
    explicit HandleCell(T* self) : cell_(std::make_shared<T*>(self)) {}
    ~HandleCell() { *cell_ = nullptr; }
    HandleCell(const HandleCell&) = delete;
    HandleCell& operator=(const HandleCell&) = delete;
    Handle<T> handle() const { return Handle<T>(cell_); }
    void clear() { *cell_ = nullptr; }

private:
    std::shared_ptr<T*> cell_;
};

}  // namespace velmora
