#pragma once
#include <memory>

#include "engine/assets/Material.h"

namespace velmora {

class Trace;

// Rendering state the game sets: the scene's skybox, the quality level, the weather
// and lightning. The light of the world follows the sky: a dark sky dims the sun and
// the ambient light and turns the vehicles' headlights on.
class Rendering {
public:
    enum class Weather { Clear, Rain, Snow };

    explicit Rendering(Trace& trace) : trace_(trace) {}

    Material* skybox() const { return skybox_.get(); }
    void set_skybox(std::shared_ptr<Material> m);  // traced as "skybox MATERIAL"
    void init_skybox(std::shared_ptr<Material> m) { skybox_ = std::move(m); }  // a scene's own sky, untraced
    int quality() const { return quality_; }
    void set_quality(int level);  // traced as "quality N"

    // What falls from the sky around the camera (rain also wets the roads). Untraced:
    // nothing of the game's logic follows it.
    Weather weather() const { return weather_; }
    void set_weather(Weather w) { weather_ = w; }
    // A lightning flash lights the whole scene while it is on.
    bool flash() const { return flash_; }
    void set_flash(bool on) { flash_ = on; }

private:
    Trace& trace_;
    Weather weather_ = Weather::Clear;
    bool flash_ = false;
    std::shared_ptr<Material> skybox_;
    int quality_ = -1;
};

}  // namespace velmora
