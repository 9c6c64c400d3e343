#pragma once
#include <vector>

#include "engine/scene/Script.h"

namespace velmora::game {

// What a banner panel asks the facade for when its object is switched on or off.
enum class AdCall { ShowTop, HideTop, ShowBottomLeft, HideBottomLeft };

// Shared shape of the banner panels (the Rectangleads table in Rectangleads.h): a list
// of facade calls for each edge.
class BannerPanel : public Script {
public:
    void on_enable() override { run(on_enable_calls_); }
    void on_disable() override { run(on_disable_calls_); }

protected:
    BannerPanel(std::vector<AdCall> on_enable_calls, std::vector<AdCall> on_disable_calls)
        : on_enable_calls_(std::move(on_enable_calls)), on_disable_calls_(std::move(on_disable_calls)) {}

private:
    static void run(const std::vector<AdCall>& calls);
    std::vector<AdCall> on_enable_calls_, on_disable_calls_;
};

}  // namespace velmora::game
