#pragma once
#include <stdexcept>
#include <string>

namespace velmora {

// A fault of the scene content found while a script runs: an empty slot, an index
// outside an array, a missing child or component. The engine catches it where it
// called the script, writes one "fault" line and ends only that call or sequence run.
class ContentFault : public std::runtime_error {
public:
    // `cls` may be left empty; the engine then fills in the class of the script it called.
    ContentFault(std::string cls, std::string member, std::string message);

    const std::string& cls() const { return cls_; }
    const std::string& member() const { return member_; }
    const std::string& message() const { return message_; }
    void set_cls(std::string cls) { cls_ = std::move(cls); }

private:
    std::string cls_;
    std::string member_;
    std::string message_;
};

}  // namespace velmora
