/*
 * Builds content faults whose what() text leaves out the class.
 */
#include "engine/core/ContentFault.h"

namespace velmora {

// The base is initialized first, so it reads both strings before they are moved.
ContentFault::ContentFault(std::string cls, std::string member, std::string message)
    : std::runtime_error(member + ": " + message),
      cls_(std::move(cls)),
      member_(std::move(member)),
      message_(std::move(message)) {}

}  // namespace velmora
