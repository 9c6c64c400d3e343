#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/assets/AnimationKey.h"
#include "engine/scene/Component.h"
#include "engine/content/Registry.h"

namespace velmora {

// Plays its clip while enabled and holds boolean parameters ("walk"). The clip is a list
// of keys of local position and rotation over time ("keys"); it starts from its first
// key each time the animator goes live and holds its last key at the end unless it loops.
// The AnimationSystem advances every live animator once a frame.
class Animator : public Component {
public:
    static const char* kind_name() { return "Animator"; }
    const char* kind() const override { return kind_name(); }
    static void describe(ClassBuilder<Animator>& d);

    std::string clip;  // the clip's name, as the content calls it
    std::vector<AnimationKey> keys;
    bool loop = false;
    bool get_bool(const std::string& name) const;
    void set_bool(const std::string& name, bool value);  // traced as "param PATH NAME true|false"
    double play_time = 0;  // seconds the clip has played

    double length() const { return keys.empty() ? 0.0 : keys.back().time; }
    // Plays on by dt and puts the object at the clip's pose for the new time.
    void advance(double dt);
    // Puts the object at the clip's pose for `time` (clamped, or wrapped when looping).
    void apply(double time);

protected:
    void on_live() override;
    void on_dead() override;

private:
    std::map<std::string, bool> parameters_;
};

}  // namespace velmora
