/*
 * Runs coroutines as timed sequences. Starting one runs its first step at once; each wait then
 * stores the coroutine to resume and queues an entry in a heap, from which run_due picks what has
 * come due. Entries refer to runs by id and ticket, not by pointer, so ending a run leaves its
 * entry behind to be dropped when it reaches the front.
 */
#include "engine/sequence/Scheduler.h"

#include <algorithm>

#include "engine/core/ContentFault.h"
#include "engine/core/Engine.h"

namespace velmora {

void WaitAwaiter::await_suspend(std::coroutine_handle<Sequence::promise_type> h) {
    Engine::get().scheduler().schedule_wait(h.promise().run, h, seconds);
}

void NextFrameAwaiter::await_suspend(std::coroutine_handle<Sequence::promise_type> h) {
    Engine::get().scheduler().schedule_next_frame(h.promise().run, h);
}

Scheduler::~Scheduler() {
    for (auto& [id, run] : runs_)
        if (run->root) run->root.destroy();
}

void Scheduler::push(Entry e) {
    heap_.push_back(e);
    std::push_heap(heap_.begin(), heap_.end(), Later{});
}

Scheduler::Entry Scheduler::pop() {
    std::pop_heap(heap_.begin(), heap_.end(), Later{});
    Entry e = heap_.back();
    heap_.pop_back();
    return e;
}

void Scheduler::start(SequenceOwner& owner, Sequence sequence, std::string name) {
    auto h = sequence.release();
    if (!h) return;
    auto run = std::make_unique<SequenceRun>();
    SequenceRun* r = run.get();
    r->id = next_id_++;
    r->owner = &owner;
    r->name = std::move(name);
    r->root = h;
    r->current = h;
    r->base = engine_.clock().ticks();
    h.promise().run = r;
    owner.runs().push_back(r);
    runs_.emplace(r->id, std::move(run));
    resume(r);
}

// While `running` is set, a stop only marks the run as killed, because a coroutine must not be
// destroyed in the middle of a step. The mark is acted on here once the step suspends.
void Scheduler::resume(SequenceRun* r) {
    r->running = true;
    r->current.resume();
    r->running = false;
    if (r->root.done()) {
        if (auto err = r->root.promise().error) r->owner->sequence_failed(err);
        end_run(r);
    } else if (r->killed) {
        end_run(r);
    }
}

void Scheduler::end_run(SequenceRun* r) {
    auto& list = r->owner->runs();
    list.erase(std::remove(list.begin(), list.end(), r), list.end());
    // Copied out first, as erasing frees `r`. The frame is destroyed last, when neither the owner
    // nor the table lists the run.
    auto root = r->root;
    auto id = r->id;
    r->root = {};
    runs_.erase(id);  // r is gone from here on
    if (root) root.destroy();
}

void Scheduler::stop(SequenceOwner& owner, std::string_view name) {
    std::vector<SequenceRun*> victims;
    for (auto* r : owner.runs())
        if (r->name == name) victims.push_back(r);
    for (auto* r : victims) {
        if (r->running) r->killed = true;  // it ends when its current step is over
        else if (!r->killed) end_run(r);
    }
}

void Scheduler::stop_all(SequenceOwner& owner) {
    // A copy, since end_run erases from the owner's list during the loop.
    std::vector<SequenceRun*> victims = owner.runs();
    for (auto* r : victims) {
        if (r->running) r->killed = true;
        else end_run(r);
    }
}

void Scheduler::schedule_wait(SequenceRun* r, std::coroutine_handle<> h, double seconds) {
    r->current = h;
    // Counts from the step's due time, not the frame's: a step due at 10.0 s but run at 10.5 s
    // that waits 0.2 s is due at 10.2 s. That is already past, yet the frame number in the entry
    // holds it until the next frame.
    r->base += seconds > 0 ? to_ticks(seconds) : 0;
    push(Entry{r->base, r->id, engine_.clock().frame() + 1, ++r->ticket});
}

void Scheduler::schedule_next_frame(SequenceRun* r, std::coroutine_handle<> h) {
    r->current = h;
    // Resumed next frame; later waits count from that frame's time.
    r->base = -1;
    push(Entry{engine_.clock().ticks(), r->id, engine_.clock().frame() + 1, ++r->ticket});
}

void Scheduler::run_due() {
    const Ticks now = engine_.clock().ticks();
    const std::uint64_t frame = engine_.clock().frame();
    std::vector<Entry> later;
    while (!heap_.empty() && heap_.front().due <= now) {
        Entry e = pop();
        auto it = runs_.find(e.order);
        // Skips entries whose run has ended, was killed or has queued a newer wait.
        if (it == runs_.end() || it->second->ticket != e.ticket || it->second->killed) continue;
        if (e.min_frame > frame) {
            // Set aside until the loop ends; pushed back now, it would come to the front again and
            // the loop would never finish.
            later.push_back(e);
            continue;
        }
        SequenceRun* r = it->second.get();
        if (r->base < 0) r->base = now;
        resume(r);
    }
    for (auto& e : later) push(e);
}

std::optional<Ticks> Scheduler::next_due() const {
    for (;;) {
        if (heap_.empty()) return std::nullopt;
        const Entry& top = heap_.front();
        auto it = runs_.find(top.order);
        if (it != runs_.end() && it->second->ticket == top.ticket && !it->second->killed) return top.due;
        const_cast<Scheduler*>(this)->pop();  // drop a stale entry
    }
}

}  // namespace velmora
