#include "engine/services/Input.h"

#include <algorithm>

namespace velmora {

float Input::axis(const std::string& name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

void Input::set_axis(const std::string& name, float value) { axes_[name] = std::clamp(value, -1.0f, 1.0f); }

void Input::begin_frame() {
    down_.swap(pending_);
    pending_.clear();
}

}  // namespace velmora
