#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/sequence/Sequence.h"
#include "engine/sequence/SequenceOwner.h"

namespace velmora {

class Collider;
struct Collision;
struct SequenceRun;

// Base of the game's script classes. Every event is a virtual with an empty default.
// Scripts that override start() must say `using Script::start;` to keep the sequence
// starters below visible.
class Script : public Component, public SequenceOwner {
public:
    ~Script() override;

    virtual void awake() {}
    virtual void on_enable() {}
    virtual void start() {}
    // The defaults of the per-frame events mark the script as not needing them, so the
    // frame loop stops calling it.
    virtual void update() { no_update_ = true; }
    virtual void late_update() { no_late_update_ = true; }
    virtual void fixed_update() { no_fixed_update_ = true; }
    virtual void on_disable() {}
    virtual void trigger_enter(Collider& other) { (void)other; }
    virtual void trigger_exit(Collider& other) { (void)other; }
    virtual void collision_enter(Collision& collision) { (void)collision; }

    // Timed sequences. Starting one runs its first step at once, inside the call; starting
    // one that runs already starts a second, independent run. A content fault in a step
    // ends only that run.
    void start(std::string_view name);                     // a named sequence of this class
    void start(Sequence sequence, std::string name = "");  // by value
    void stop(std::string_view name);                      // every run of that name; none running: nothing
    void stop_all_sequences();
    int running(std::string_view name) const;              // how many runs of that name exist

    const char* kind() const override;

    // Engine side.
    void sequence_failed(std::exception_ptr error) override;
    bool awoken = false;
    bool started = false;
    bool no_update_ = false, no_late_update_ = false, no_fixed_update_ = false;
    std::size_t update_slot = SIZE_MAX, late_slot = SIZE_MAX, fixed_slot = SIZE_MAX;

protected:
    void on_live() override;
    void on_started() override;
    void on_dead() override;
};

}  // namespace velmora
