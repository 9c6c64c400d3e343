#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace velmora {

// Owns objects behind 64-bit handles: low 32 bits the slot, high 32 bits the slot's
// generation, bumped on removal so stale handles stop resolving. Objects never move.
template <class T>
class SlotMap {
public:
    static std::uint32_t slot_of(std::uint64_t id) { return static_cast<std::uint32_t>(id); }

    std::uint64_t insert(std::unique_ptr<T> item) {
        std::uint32_t slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
        } else {
            slot = static_cast<std::uint32_t>(entries_.size());
            entries_.push_back({});
        }
        entries_[slot].item = std::move(item);
        return (std::uint64_t{entries_[slot].generation} << 32) | slot;
    }

    T* find(std::uint64_t id) const {
        const std::uint32_t slot = slot_of(id);
        if (slot >= entries_.size()) return nullptr;
        const Entry& e = entries_[slot];
        return e.generation == (id >> 32) ? e.item.get() : nullptr;
    }

    std::unique_ptr<T> take(std::uint64_t id) {
        if (!find(id)) return nullptr;
        Entry& e = entries_[slot_of(id)];
        // Generation 0 is skipped so that no live handle is ever 0.
        if (++e.generation == 0) e.generation = 1;
        free_.push_back(slot_of(id));
        return std::move(e.item);
    }

    void clear() {
        entries_.clear();
        free_.clear();
    }

    template <class F>
    void for_each(F&& f) const {
        for (const Entry& e : entries_)
            if (e.item) f(*e.item);
    }

    std::vector<std::uint64_t> ids() const {
        std::vector<std::uint64_t> out;
        for (std::uint32_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].item) out.push_back((std::uint64_t{entries_[i].generation} << 32) | i);
        return out;
    }

private:
    struct Entry {
        std::uint32_t generation = 1;
        std::unique_ptr<T> item;
    };
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> free_;
};

}  // namespace velmora
