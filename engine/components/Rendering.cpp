/*
 * Sets the sky and quality, tracing only real changes. Quality starts at -1, so even a first level
 * of 0 is traced.
 */
#include "engine/components/Rendering.h"

#include <string>

#include "engine/core/Trace.h"

namespace velmora {

void Rendering::set_skybox(std::shared_ptr<Material> m) {
    if (m == skybox_) return;
    skybox_ = std::move(m);
    // Reads skybox_ because m has been moved from and is empty by now.
    trace_.emit("skybox " + (skybox_ ? skybox_->name() : std::string("none")));
}

void Rendering::set_quality(int level) {
    if (level == quality_) return;
    quality_ = level;
    trace_.emit("quality " + std::to_string(level));
}

}  // namespace velmora
