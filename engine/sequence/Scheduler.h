#pragma once
#include <coroutine>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/sequence/Sequence.h"
#include "engine/sequence/SequenceOwner.h"

namespace velmora {

class Engine;

// One run of a timed sequence.
struct SequenceRun {
    std::uint64_t id = 0;  // also the start order
    SequenceOwner* owner = nullptr;
    std::string name;
    std::coroutine_handle<Sequence::promise_type> root;
    std::coroutine_handle<> current;  // innermost suspended coroutine, resumed when due
    Ticks base = 0;                   // due time of the step that ran last; -1: the next frame's
    std::uint32_t ticket = 0;         // invalidates queue entries of earlier waits
    bool killed = false;
    bool running = false;
};

// Keeps the waiting runs ordered by due time, then start order. A frame resumes each
// due run at most once; runs that are not due cost nothing per frame. Due times are whole
// clock ticks, so runs due at the same moment tie exactly and go in start order.
class Scheduler {
public:
    explicit Scheduler(Engine& engine) : engine_(engine) {}
    ~Scheduler();

    void start(SequenceOwner& owner, Sequence sequence, std::string name);
    void stop(SequenceOwner& owner, std::string_view name);
    void stop_all(SequenceOwner& owner);

    // Called by the awaitables.
    void schedule_wait(SequenceRun* run, std::coroutine_handle<> h, double seconds);
    void schedule_next_frame(SequenceRun* run, std::coroutine_handle<> h);

    // Resumes every run due at `now` (the current frame's time).
    void run_due();
    // The earliest due time of a waiting run, if any.
    std::optional<Ticks> next_due() const;
    std::size_t run_count() const { return runs_.size(); }

private:
    struct Entry {
        Ticks due;
        std::uint64_t order;
        std::uint64_t min_frame;
        std::uint32_t ticket;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            if (a.due != b.due) return a.due > b.due;
            return a.order > b.order;
        }
    };
    void resume(SequenceRun* run);
    void end_run(SequenceRun* run);
    void push(Entry e);
    Entry pop();

    Engine& engine_;
    std::uint64_t next_id_ = 1;
    std::unordered_map<std::uint64_t, std::unique_ptr<SequenceRun>> runs_;
    std::vector<Entry> heap_;
    std::vector<SequenceRun*> to_end_;
};

}  // namespace velmora
