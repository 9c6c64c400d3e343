#include "engine/services/Input.h"

#include <algorithm>
#include <cmath>

namespace velmora {

float Input::axis(const std::string& name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

void Input::set_axis(const std::string& name, float value) {
    if (std::isnan(value)) return;  // a broken pad or script line leaves the axis as it was
    axes_[name] = std::clamp(value, -1.0f, 1.0f);
}

void Input::begin_frame() {
    down_.swap(pending_);
    pending_.clear();
}

}  // namespace velmora
