#pragma once
#include <exception>
#include <vector>

namespace velmora {

struct SequenceRun;

// What owns timed sequences (the game's scripts): the list of its running runs, and
// where a run that ended with an error reports it.
class SequenceOwner {
public:
    std::vector<SequenceRun*>& runs() { return runs_; }
    const std::vector<SequenceRun*>& runs() const { return runs_; }
    // A step of one of its runs threw; the run has ended.
    virtual void sequence_failed(std::exception_ptr error) = 0;

protected:
    ~SequenceOwner() = default;

private:
    std::vector<SequenceRun*> runs_;
};

}  // namespace velmora
