#pragma once
#include <coroutine>
#include <exception>
#include <utility>

namespace velmora {

struct SequenceRun;

// A timed sequence: a coroutine of steps separated by waits in scaled time.
//
//     Sequence Gamemanager::pausecall() {
//         allsounds.child(1).off();  comercialpnl.on();
//         co_await wait(2);
//         ...
//     }
//
// It is started through Script::start, which runs the first step at once. A sequence
// can also co_await another Sequence: the inner one runs as part of the same run.
class Sequence {
public:
    struct promise_type {
        SequenceRun* run = nullptr;
        std::coroutine_handle<> continuation;  // the sequence awaiting this one, if any
        std::exception_ptr error;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                if (auto c = h.promise().continuation) return c;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using handle_type = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(handle_type h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Sequence() { reset(); }

    bool valid() const { return bool(h_); }
    handle_type release() { return std::exchange(h_, {}); }

    // Awaiting a sequence from another one runs it inside the same run.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> outer) noexcept {
        h_.promise().run = outer.promise().run;
        h_.promise().continuation = outer;
        return h_;
    }
    void await_resume() {
        if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
    }

private:
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    handle_type h_;
};

// Awaitables: `co_await wait(2.5)` waits 2.5 seconds of scaled time, counted from the
// due time of the step before, so long chains do not drift; `co_await next_frame()`
// resumes in the next frame (so does wait(0)).
struct WaitAwaiter {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h);
    void await_resume() const noexcept {}
};
struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h);
    void await_resume() const noexcept {}
};
inline WaitAwaiter wait(double seconds) { return WaitAwaiter{seconds}; }
inline NextFrameAwaiter next_frame() { return NextFrameAwaiter{}; }

}  // namespace velmora
